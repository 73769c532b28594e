// The thumbnail browser: one page of a template table at a time in a fixed grid of picture
// cells with captions, a page label and four page buttons; hover brightens a cell, the bare
// sheet restores it, a double-click applies the cell's item. The nine browsers of the studio
// are nine rows of data (thumbrows.cpp) driving this one engine.
#pragma once
#include <QLabel>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QPushButton;

namespace mv {

class MemTable;
class Tmirvane;

// A picture cell: reports mouse moves and double-clicks and keeps them from the sheet.
class ThumbCell : public QLabel {
    Q_OBJECT
public:
    explicit ThumbCell(QWidget* parent = nullptr);

signals:
    void hovered();
    void doubleClicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// What stays the same for a browser over a run: names, captions, hints, sizes, positions.
struct ThumbRow {
    const char* Sheet;          // objectName of the tab sheet
    int N;                      // cells per page
    const char* PageLabel;      // e.g. "Lab_FrameLstDet"
    const char* ButtonPrefix;   // + "First", "Pre", "Next", "Last"
    const char* CellPrefix;     // + "01".."12"
    const char* CaptionPrefix;  // + "01".."12"
    const char* CellHint;
    std::array<const char*, 4> ButtonHints;  // null: none
    int HoverAmount;            // brightness added on hover; 0: no hover
    const char* NoneCell;       // the cell in front of cell 1, null for none
    const char* NoneHint;
    const char* NoneCaption;    // null: no caption
    QSize CellSize;
    std::vector<QPoint> CellPos;     // cells 1..N, in order
    std::vector<QPoint> CaptionPos;  // captions 1..N
    QPoint NonePos, NoneCaptionPos;
    QPoint LabelPos;
    std::array<int, 4> ButtonLefts;
};

// Where a browser's data lives in the window; read afresh at every use, because the current
// frame set can be re-pointed.
struct ThumbData {
    std::function<MemTable*()> Table;
    std::function<MemTable*()> CountTable;  // the table Last counts (same rows)
    std::function<Tmirvane*()> Thumbs;      // null for the effect browsers
    int* Page = nullptr;
    int* Hover = nullptr;    // null for the effect browsers
    int* Chosen = nullptr;   // chosen-cell field, null for the effect browsers
    QStringList* PageNames = nullptr;  // effect browsers: effect names of the shown page
};

class ThumbBrowser : public QObject {
    Q_OBJECT
public:
    // Builds the cells, captions, page label and buttons on the sheet at the row's positions.
    ThumbBrowser(const ThumbRow& row, ThumbData data, QWidget* sheet);

    const ThumbRow& Row() const { return row_; }
    QWidget* Sheet() const { return sheet_; }
    ThumbCell* Cell(int k) const { return cells_.at(k - 1); }  // 1..N
    QLabel* Caption(int k) const { return captions_.at(k - 1); }
    ThumbCell* NoneCell() const { return none_; }
    QLabel* PageLabel() const { return label_; }
    QPushButton* Button(int i) const { return buttons_.at(i); }  // 0 First .. 3 Last

    // Page count m of the table.
    int PageCount() const;
    // Shows page n (taken into 1..m) and stores it in the page field. A thumbnail that cannot
    // be read leaves its cell blank; the first such failure of a view is reported once.
    void ShowPage(int n);
    void First();
    void Prev();
    void Next();
    void Last();
    // Positions the table on the record of that cell of the shown page and records the cell
    // in the chosen-cell field.
    void Select(int slot);
    // The 0-based container entry of a cell (0-based) on the shown page.
    int EntryOf(int slot) const;
    // The cell (0-based) shows an item on the shown page.
    bool SlotShown(int slot) const;
    // Hover: brightens cell (1..N) once; the bare sheet restores it.
    void Highlight(int cell);
    void Restore();
    // Double-click of cell (1..N): Apply(cell - 1).
    void DblClick(int cell);
    // Places the widgets at the row's positions again.
    void Arrange();

    // The sheet's OnShow (effect browsers): runs once the event that showed the sheet is
    // done, so it sees what that event changed (a picture opened, a sheet switched).
    std::function<void()> Shown;
    // What the previews show has changed: redraw them soon if the sheet is on screen.
    void PreviewWhenShown();
    // The previews were just drawn: a redraw still due from a show is not needed.
    void Previewed() { previewDue_ = false; }

    // Hooks filled by the action layer. Apply takes the 0-based cell; Preview (effect
    // browsers) redraws the cells after a page button's page view; effects.cpp fills both
    // for the three effect browsers (ApplyTX/ApplyTXShu/ApplyDTTTX, PreviewTX/...).
    std::function<void(int slot)> Apply;
    std::function<void()> Preview;

    // How the browser reports a failure (a message box by default).
    std::function<void(const std::exception&)> Report;

    // Binding: the named handlers of the tab, in cell order (cells 1..N), and the sheet's,
    // the buttons' and the none cell's. Each widget event calls its handler by that list.
    struct Handlers {
        std::vector<std::function<void()>> MouseMove;  // empty for the effect browsers
        std::vector<std::function<void()>> DblClick;
        std::function<void()> SheetMouseMove;
        std::array<std::function<void()>, 4> Buttons;
        std::function<void()> NoneDblClick;
    };
    void Bind(Handlers handlers);
    const Handlers& Bound() const { return handlers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MemTable& Table() const;
    void SetButtons(bool first, bool prev, bool next, bool last);
    // The page label at its place, wide enough for the widest label of m pages; a label on
    // the button row pushes Next and Last right when the row's places leave it too little room.
    void PlaceLabel(int m);
    void PreviewSoon();
    // Fills cell k (1-based) from record; false when its thumbnail could not be shown.
    bool FillCell(int k, int record, QString& error);
    void ReportOnce(const std::exception& e);

    ThumbRow row_;
    ThumbData data_;
    QWidget* sheet_;
    std::vector<ThumbCell*> cells_;
    std::vector<QLabel*> captions_;
    std::vector<QPixmap> plain_;  // each cell's plain thumbnail, for the restore
    ThumbCell* none_ = nullptr;
    QLabel* noneCaption_ = nullptr;
    QLabel* label_ = nullptr;
    std::array<QPushButton*, 4> buttons_{};
    int shownCells_ = 0;
    int pages_ = -1;  // page count of the last page view
    bool hoverReported_ = false;
    bool previewDue_ = false;
    Handlers handlers_;
};

// The nine browsers' rows, in the order landscape frames, portrait frames, landscape
// stamps, portrait stamps, sticker stamps, sticker frames, landscape, portrait and sticker
// effects.
enum ThumbKind { kFrm, kFrmShu, kYZh, kYZhShu, kYZhDTT, kDTT, kTX, kTXShu, kDTTTX, kThumbKinds };
const ThumbRow& ThumbRowOf(ThumbKind kind);

// "当前第n页/共m页"
QString PageLabelText(int page, int count);

}  // namespace mv
