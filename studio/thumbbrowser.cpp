/*
 * Pages a table's records through a fixed row of N thumbnail cells with captions. The row also
 * holds an optional cell for no choice, a page label and First, Prev, Next and Last buttons, all
 * placed at absolute positions taken from ThumbRow. ShowPage works out the page count, clamps the
 * page, fills the caption and thumbnail of each shown cell and hides the rest; it also writes the
 * owner's page, hover and page-name values through the pointers in data_. Hover brightening keeps
 * each cell's plain pixmap in plain_ so Restore can put it back. Signals reach the owner only
 * after Bind supplies handlers, and PreviewSoon merges several requests into one deferred call of
 * Shown.
 */
#include "studio/thumbbrowser.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/bitmap.h"
#include "core/container.h"
#include "core/effects.h"
#include "core/errors.h"
#include "core/picutil.h"
#include "core/table.h"
#include "core/textutil.h"
#include "platform/bitmapimage.h"
#include "platform/guards.h"

namespace mv {

namespace {

// Index i of these arrays, of buttons_, ButtonHints and ButtonLefts is the same button: 0 first, 1
// previous, 2 next, 3 last.
const char* const kButtonNames[4] = {"First", "Pre", "Next", "Last"};
const char* const kButtonCaptions[4] = {"最前", "上翻", "下翻", "最后"};
constexpr QSize kButtonSize(35, 28);
constexpr QSize kCaptionSize(58, 14);
// Room between the end of the page label's text and the Next button.
constexpr int kLabelGap = 4;

// For example, prefix "Cell" with k 3 gives "Cell03".
QString Numbered(const char* prefix, int k) {
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

// A deep copy: the pixmap must not point into the bitmap, which goes away.
QPixmap ToPixmap(const Bitmap32& bitmap) { return QPixmap::fromImage(WrapBitmap(bitmap).copy()); }

}  // namespace

ThumbCell::ThumbCell(QWidget* parent) : QLabel(parent) {
    // Tracking makes plain moves with no button pressed emit hovered.
    setMouseTracking(true);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
}

void ThumbCell::mouseMoveEvent(QMouseEvent* event) {
    // Accepting the move stops it from reaching the sheet, so the sheet's filter only sees moves
    // that are not over a cell.
    event->accept();
    emit hovered();
}

void ThumbCell::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit doubleClicked();
}

QString PageLabelText(int page, int count) {
    return QStringLiteral("当前第%1页/共%2页").arg(page).arg(count);
}

ThumbBrowser::ThumbBrowser(const ThumbRow& row, ThumbData data, QWidget* sheet)
    : QObject(sheet), row_(row), data_(std::move(data)), sheet_(sheet) {
    // By default an error is reported against the sheet's window; the owner may replace Report.
    Report = [this](const std::exception& e) { ReportException(sheet_->window(), &e); };
    sheet_->setMouseTracking(true);
    // The filter watches the sheet's Show and MouseMove events.
    sheet_->installEventFilter(this);
    QFont small = sheet_->font();
    small.setPixelSize(11);
    // Object names count cells from 01, while cells_ and captions_ are indexed from 0.
    for (int k = 1; k <= row_.N; ++k) {
        auto* cell = new ThumbCell(sheet_);
        cell->setObjectName(Numbered(row_.CellPrefix, k));
        cell->setToolTip(QString::fromUtf8(row_.CellHint));
        cells_.push_back(cell);
        auto* caption = new QLabel(sheet_);
        caption->setObjectName(Numbered(row_.CaptionPrefix, k));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(small);
        captions_.push_back(caption);
    }
    // One plain pixmap per cell; each stays null until FillCell decodes a thumbnail.
    plain_.resize(row_.N);
    if (row_.NoneCell) {
        none_ = new ThumbCell(sheet_);
        none_->setObjectName(QString::fromLatin1(row_.NoneCell));
        none_->setToolTip(QString::fromUtf8(row_.NoneHint));
        none_->setText(QString::fromUtf8(row_.NoneHint));
        none_->setFont(small);
        none_->setFrameShape(QFrame::Box);
        if (row_.NoneCaption) {
            noneCaption_ = new QLabel(QString::fromUtf8(row_.NoneCaption), sheet_);
            noneCaption_->setAlignment(Qt::AlignCenter);
            noneCaption_->setFont(small);
        }
    }
    label_ = new QLabel(sheet_);
    label_->setObjectName(QString::fromLatin1(row_.PageLabel));
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kButtonCaptions[i]), sheet_);
        button->setObjectName(QString::fromLatin1(row_.ButtonPrefix) +
                              QString::fromLatin1(kButtonNames[i]));
        if (row_.ButtonHints[i]) button->setToolTip(QString::fromUtf8(row_.ButtonHints[i]));
        // The page buttons are 35 x 28 whatever the skin's minimum button size.
        button->setStyleSheet(
            QStringLiteral("QPushButton { min-width: 0px; min-height: 0px; padding: 2px; }"));
        buttons_[i] = button;
    }
    Arrange();
}

void ThumbBrowser::Arrange() {
    for (int k = 0; k < row_.N; ++k) {
        cells_[k]->setGeometry(QRect(row_.CellPos.at(k), row_.CellSize));
        captions_[k]->setGeometry(QRect(row_.CaptionPos.at(k), kCaptionSize));
    }
    if (none_) {
        // Its hint is its text, on one line: a cell too narrow for it grows about its centre.
        QRect place(row_.NonePos, row_.CellSize);
        // For example, text 70 px wide, frame width 1 and a 60 px cell give grow = 70 + 2 + 2 - 60
        // = 14, so the cell widens 7 px on each side.
        const int grow = none_->fontMetrics().horizontalAdvance(none_->text()) +
                         2 * none_->frameWidth() + 2 - place.width();
        // An odd grow puts the extra pixel on the right.
        if (grow > 0) place.adjust(-grow / 2, 0, grow - grow / 2, 0);
        none_->setGeometry(place);
    }
    if (noneCaption_) noneCaption_->setGeometry(QRect(row_.NoneCaptionPos, kCaptionSize));
    // Passes the last page count, so re-arranging keeps the label at its widened size.
    PlaceLabel(pages_);
}

void ThumbBrowser::PlaceLabel(int m) {
    const QFontMetrics metrics(label_->font());
    int width = metrics.horizontalAdvance(label_->text());
    // Paging keeps the digits' count, so the buttons do not move under the mouse.
    if (m >= 0)
        width = std::max(width, metrics.horizontalAdvance(PageLabelText(std::max(m, 1), m)));
    label_->setGeometry(QRect(row_.LabelPos, QSize(width, std::max(metrics.height(), 16))));
    int push = 0;
    // A label higher up than the button height sits between Prev and Next, and a label too wide
    // for that gap pushes Next and Last right. For example, a label at x 80 that is 60 wide, with
    // Next at 140, gives push = 80 + 60 + 4 - 140 = 4.
    if (row_.LabelPos.y() < kButtonSize.height())  // between Prev and Next
        push = std::max(0, row_.LabelPos.x() + width + kLabelGap - row_.ButtonLefts[2]);
    for (int i = 0; i < 4; ++i) {
        const int left = row_.ButtonLefts[i] + (i >= 2 ? push : 0);
        buttons_[i]->setGeometry(QRect(QPoint(left, 0), kButtonSize));
    }
}

MemTable& ThumbBrowser::Table() const {
    // The table comes from a getter each time; a missing getter or a null table throws.
    MemTable* table = data_.Table ? data_.Table() : nullptr;
    if (!table) throw Error("The template table is not loaded");
    return *table;
}

int ThumbBrowser::PageCount() const { return CeilDiv(Table().RecordCount(), row_.N); }

void ThumbBrowser::SetButtons(bool first, bool prev, bool next, bool last) {
    buttons_[0]->setEnabled(first);
    buttons_[1]->setEnabled(prev);
    buttons_[2]->setEnabled(next);
    buttons_[3]->setEnabled(last);
}

bool ThumbBrowser::FillCell(int k, int record, QString& error) {
    MemTable& table = Table();
    // Moves the table's cursor; record is 1-based and its thumbnail is entry record - 1.
    table.SetRecNo(record);
    const QString name = QString::fromStdString(Gb18030ToUtf8(table.AsString("Name")));
    captions_[k - 1]->setText(name);
    cells_[k - 1]->setAccessibleName(name);  // a picture cell is named by its caption
    if (data_.PageNames) (*data_.PageNames)[k - 1] = name;
    // Without a thumbnail source only the captions and names are filled.
    if (!data_.Thumbs) return true;
    try {
        Tmirvane* thumbs = data_.Thumbs();
        if (!thumbs) throw Error("The thumbnails are not loaded");
        const std::vector<uint8_t> bytes = thumbs->ReadEntry(record - 1);
        plain_[k - 1] = ToPixmap(DecodePicture(bytes.data(), bytes.size(), thumbs->FileName()));
        cells_[k - 1]->setPixmap(plain_[k - 1]);
        return true;
    } catch (const std::exception& e) {
        // A failed thumbnail leaves the cell blank with a null plain pixmap, so hovering skips it.
        // Only the first error message is kept, so a page reports once.
        plain_[k - 1] = QPixmap();
        cells_[k - 1]->clear();
        if (error.isEmpty()) error = QString::fromUtf8(e.what());
        return false;
    }
}

void ThumbBrowser::ShowPage(int n) {
    const int count = Table().RecordCount();
    const int m = CeilDiv(count, row_.N);
    // The cells are about to change, so the hover is dropped and the next hover error may be
    // reported again.
    if (data_.Hover) *data_.Hover = -1;
    hoverReported_ = false;
    // The page-name list is replaced by N empty names when it is shorter than N.
    if (data_.PageNames && data_.PageNames->size() < row_.N)
        *data_.PageNames = QStringList(row_.N, QString());
    // The page is clamped to 1..m, and to 1 when there are no records; so Prev on page 1 stays on
    // page 1.
    n = std::clamp(n, 1, std::max(m, 1));
    *data_.Page = n;
    label_->setText(PageLabelText(n, m));
    pages_ = m;
    PlaceLabel(m);
    SetButtons(n > 1, n > 1, n < m, n < m);
    // For example, 23 records, N 8 and m 3: page 3 shows 23 - 2 * 8 = 7 cells. Page n begins at
    // record (n - 1) * N + 1.
    const int shown = m == 0 ? 0 : (n < m ? row_.N : count - (m - 1) * row_.N);
    QString error;
    for (int k = 1; k <= shown; ++k) FillCell(k, (n - 1) * row_.N + k, error);
    for (int k = 1; k <= row_.N; ++k) {
        cells_[k - 1]->setVisible(k <= shown);
        captions_[k - 1]->setVisible(k <= shown);
        // Hidden cells' page names are emptied so no stale name remains.
        if (k > shown && data_.PageNames) (*data_.PageNames)[k - 1].clear();
    }
    shownCells_ = shown;
    // One report after all cells are filled, with the first error only.
    if (!error.isEmpty()) Report(Error(error.toStdString()));
}

void ThumbBrowser::First() {
    // The busy cursor shows only when a preview follows the page change.
    std::optional<BusyCursor> busy;
    if (Preview) busy.emplace();
    ShowPage(1);
    if (Preview) Preview();
}

void ThumbBrowser::Prev() {
    std::optional<BusyCursor> busy;
    if (Preview) busy.emplace();
    // No bounds check is needed here, since ShowPage clamps page 0 to 1.
    ShowPage(*data_.Page - 1);
    if (Preview) Preview();
}

void ThumbBrowser::Next() {
    std::optional<BusyCursor> busy;
    if (Preview) busy.emplace();
    ShowPage(*data_.Page + 1);
    if (Preview) Preview();
}

void ThumbBrowser::Last() {
    std::optional<BusyCursor> busy;
    if (Preview) busy.emplace();
    // The page count comes from CountTable when given; ShowPage still clamps against Table's
    // record count.
    MemTable* rows = data_.CountTable ? data_.CountTable() : &Table();
    ShowPage(CeilDiv(rows->RecordCount(), row_.N));
    if (Preview) Preview();
}

// slot is 0-based: page 2, N 8, slot 3 gives entry 11, and Select then sets record 12.
int ThumbBrowser::EntryOf(int slot) const { return (*data_.Page - 1) * row_.N + slot; }

bool ThumbBrowser::SlotShown(int slot) const { return slot >= 0 && slot < shownCells_; }

void ThumbBrowser::Select(int slot) {
    MemTable* rows = data_.CountTable ? data_.CountTable() : &Table();
    rows->SetRecNo(EntryOf(slot) + 1);
    if (data_.Chosen) *data_.Chosen = slot;
}

void ThumbBrowser::ReportOnce(const std::exception& e) {
    if (hoverReported_) return;
    hoverReported_ = true;
    Report(e);
}

void ThumbBrowser::Highlight(int cell) {
    // A HoverAmount of 0 turns brightening off.
    if (!data_.Hover || row_.HoverAmount == 0) return;
    // The cell already lit, and cells outside the shown range, are ignored.
    if (cell == *data_.Hover || cell < 1 || cell > shownCells_) return;
    Restore();  // a fast move may come straight from another cell
    *data_.Hover = cell;
    try {
        const QPixmap& plain = plain_[cell - 1];
        // The hover index is already set here, so Restore finds no pixmap to put back for a blank
        // cell.
        if (plain.isNull()) return;  // a blank cell has nothing to brighten
        Bitmap24 bright = ToBitmap24(BitmapFromImage(plain.toImage()));
        AdjustBrightness(bright, row_.HoverAmount);
        cells_[cell - 1]->setPixmap(QPixmap::fromImage(ImageFromBitmap24(bright)));
    } catch (const std::exception& e) {
        *data_.Hover = -1;
        // At most one hover error is reported until the next ShowPage.
        ReportOnce(e);
    }
}

void ThumbBrowser::Restore() {
    if (!data_.Hover) return;
    const int cell = *data_.Hover;
    // With no hover (-1) or an index outside 1..N, nothing changes.
    if (cell < 1 || cell > row_.N) return;
    *data_.Hover = -1;
    // Only a cell still shown that has a plain pixmap gets it back.
    if (cell <= shownCells_ && !plain_[cell - 1].isNull())
        cells_[cell - 1]->setPixmap(plain_[cell - 1]);
}

void ThumbBrowser::DblClick(int cell) {
    // Apply receives the 0-based slot.
    if (Apply) Apply(cell - 1);
}

void ThumbBrowser::Bind(Handlers handlers) {
    handlers_ = std::move(handlers);
    QWidget* window = sheet_->window();
    // Each wrapped handler does nothing when empty and otherwise runs through Guarded with the
    // sheet's window.
    auto guarded = [window](const std::function<void()>& f) {
        return [window, f] {
            if (f) Guarded(window, f);
        };
    };
    // Each call connects again, so a second Bind makes every signal run its handler twice.
    for (int k = 0; k < row_.N; ++k) {
        // Handler lists may be shorter than N; the cells past their end get no connection.
        if (k < static_cast<int>(handlers_.MouseMove.size()))
            connect(cells_[k], &ThumbCell::hovered, this, guarded(handlers_.MouseMove[k]));
        if (k < static_cast<int>(handlers_.DblClick.size()))
            connect(cells_[k], &ThumbCell::doubleClicked, this, guarded(handlers_.DblClick[k]));
    }
    for (int i = 0; i < 4; ++i)
        connect(buttons_[i], &QPushButton::clicked, this, guarded(handlers_.Buttons[i]));
    if (none_) connect(none_, &ThumbCell::doubleClicked, this, guarded(handlers_.NoneDblClick));
}

void ThumbBrowser::PreviewSoon() {
    if (previewDue_) return;  // one redraw for all the causes of one event
    previewDue_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is checked again when the timer fires, and cleared before Shown runs.
        if (!previewDue_) return;
        previewDue_ = false;
        // Shown runs only if the sheet is still visible when the deferred call arrives.
        if (Shown && sheet_->isVisible()) Guarded(sheet_->window(), Shown);
    });
}

void ThumbBrowser::PreviewWhenShown() {
    if (Shown && sheet_->isVisible()) PreviewSoon();
}

bool ThumbBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Shown by whatever made it so: its tab, its page, the window. A window coming back
    // from the task bar changes nothing to redraw.
    if (watched == sheet_ && event->type() == QEvent::Show && !event->spontaneous() && Shown)
        PreviewSoon();
    // Only the bare sheet restores: moves over captions, buttons or the label do not.
    if (watched == sheet_ && event->type() == QEvent::MouseMove && handlers_.SheetMouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // childAt returns null only when the point is on the bare sheet.
        if (!sheet_->childAt(move->position().toPoint()))
            Guarded(sheet_->window(), handlers_.SheetMouseMove);
    }
    // Events are never consumed; the base class decides.
    return QObject::eventFilter(watched, event);
}

}  // namespace mv
