// The thumbnail browser engine over the nine browsers' rows, on small fixture tables.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/codec.h"
#include "core/container.h"
#include "core/errors.h"
#include "core/table.h"
#include "core/textutil.h"
#include "studio/thumbbrowser.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

// Builds an in-memory table of count records through the fixture's field script, record r having
// No=r and FName "tr"; for count 2 the loaded text is "No=1#FName=t1\r\nNo=2#FName=t2\r\n", and
// the captions checked later read this FName.
MemTable TableOf(int count) {
    MemTable table;
    DataSource source;
    TrsDBasicControlHandler handler;
    EXPECT_TRUE(handler.BuildDataSet(&table, &source, TableFieldsScript().get()));
    std::string text;
    for (int r = 1; r <= count; ++r) text += "No=" + std::to_string(r) + "#FName=t" + std::to_string(r) + "\r\n";
    LoadIndexText(table, text);
    return table;
}

// Entry i is a tiny grey picture of level grey(i), so a cell tells which entry it shows.
std::vector<uint8_t> GreyBmp(int level) {
    // A 4 by 3 picture whose every pixel has the same red, green and blue, because level *
    // 0x010101 copies the level into all three bytes; level 12 gives 0x0C0C0C.
    Bitmap24 bmp(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) bmp.setRgb(x, y, level * 0x010101u);
    return EncodeBmp24(bmp);
}

// A mouse move without buttons, routed as the application routes it (a widget that does
// not track the mouse passes it to its parent).
void Move(QWidget* w, QPoint pos) {
    // The event carries no buttons, so it tests hover handling only, and sendEvent delivers it at
    // once, before the next check runs.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Returns -1 when the cell holds no picture, otherwise the red channel of the top-left pixel; as
// every fixture picture is grey, that is its level.
int CellGrey(const ThumbCell* cell) {
    const QPixmap pixmap = cell->pixmap();
    return pixmap.isNull() ? -1 : qRed(pixmap.toImage().pixel(0, 0));
}

// One browser of the given kind over a fresh table, with the page, hover, chosen and names state
// the browser reads and writes kept as plain members so tests can inspect them directly.
struct Browser {
    Browser(ThumbKind kind, int count, const QString& dir,
            std::function<std::vector<uint8_t>(int)> entry = [](int i) { return GreyBmp(10 + i); })
        : table(TableOf(count)) {
        const ThumbRow& row = ThumbRowOf(kind);
        // A row with no hover amount is built as an effect browser, which publishes page names
        // instead of reading a thumbnail container.
        effect = row.HoverAmount == 0;
        // The callbacks capture this, so a Browser must stay where it was built; both table
        // getters return the same table.
        ThumbData data{[this] { return &table; }, [this] { return &table; }, {}, &page};
        if (!effect) {
            std::vector<ContainerEntry> entries;
            // Every entry has the same name, and entry i holds what the generator gives; by
            // default GreyBmp(10 + i), so record r shows grey 9 + r.
            for (int i = 0; i < count; ++i) entries.push_back({"t.bmp", entry(i)});
            const std::string file = QFile::encodeName(dir + "/thumbs.vlix").toStdString();
            WriteContainer(file, entries);
            thumbs = std::make_unique<Tmirvane>(file);
            data.Thumbs = [this] { return thumbs.get(); };
            data.Hover = &hover;
            data.Chosen = &chosen;
        } else {
            data.PageNames = &names;
        }
        browser = new ThumbBrowser(row, data, &sheet);
        // Collects each reported error's message, so tests can count reports and read what they
        // name.
        browser->Report = [this](const std::exception& e) { reports << e.what(); };
    }
    QWidget sheet;
    MemTable table;
    std::unique_ptr<Tmirvane> thumbs;
    // hover starts at 0, not -1, so the check that a page view resets it to -1 can fail if it does
    // not.
    int page = 1, hover = 0, chosen = -1;
    QStringList names, reports;
    bool effect = false;
    ThumbBrowser* browser = nullptr;
};

// What page n of count records shows, checked against every widget of the browser.
void ExpectPage(const Browser& b, int n, int count) {
    const ThumbRow& row = b.browser->Row();
    // The page count rounds up: 25 records at 11 per page give (25 + 10) / 11 = 3.
    const int m = (count + row.N - 1) / row.N;
    // Every page but the last is full; with 25 records at 11 per page, page 3 shows 25 - 2 * 11 =
    // 3 cells, and an empty table shows none.
    const int shown = m == 0 ? 0 : (n < m ? row.N : count - (m - 1) * row.N);
    SCOPED_TRACE(QStringLiteral("%1 page %2 of %3 records").arg(row.Sheet).arg(n).arg(count).toStdString());
    EXPECT_EQ(b.page, n);
    // The label reads page n of m; with an empty table this is page 1 of 0.
    EXPECT_EQ(b.browser->PageLabel()->text(), QStringLiteral("当前第%1页/共%2页").arg(n).arg(m));
    // First and previous are enabled only after page 1.
    EXPECT_EQ(b.browser->Button(0)->isEnabled(), n > 1);
    EXPECT_EQ(b.browser->Button(1)->isEnabled(), n > 1);
    // Next and last are enabled only before the last page, so with no records all four buttons are
    // off.
    EXPECT_EQ(b.browser->Button(2)->isEnabled(), n < m);
    EXPECT_EQ(b.browser->Button(3)->isEnabled(), n < m);
    for (int k = 1; k <= row.N; ++k) {
        const bool visible = k <= shown;
        EXPECT_EQ(!b.browser->Cell(k)->isHidden(), visible) << k;
        EXPECT_EQ(!b.browser->Caption(k)->isHidden(), visible) << k;
        // Slot k of page n shows record (n - 1) * N + k, counting from 1.
        const int record = (n - 1) * row.N + k;
        if (visible) {
            EXPECT_EQ(b.browser->Caption(k)->text(), QStringLiteral("t%1").arg(record)) << k;
            if (!b.effect) {
                // Record r comes from entry r - 1, drawn at grey 10 + (r - 1).
                EXPECT_EQ(CellGrey(b.browser->Cell(k)), 10 + record - 1) << k;
            }
        }
        if (b.effect) {
            // Effect browsers always publish seven names, blank for slots past the last record.
            ASSERT_EQ(b.names.size(), 7);
            EXPECT_EQ(b.names[k - 1], visible ? QStringLiteral("t%1").arg(record) : QString()) << k;
        }
    }
}

// The counts give full, partial, single and empty tables, so the last page is exercised at several
// fill levels, with one table built per browser kind and count.
TEST(ThumbBrowserEngine, PagesThroughEveryBrowserForEveryTableSize) {
    QTemporaryDir dir;
    for (int kind = 0; kind < kThumbKinds; ++kind) {
        for (int count : {22, 25, 28, 1, 0}) {
            Browser b(static_cast<ThumbKind>(kind), count, dir.path());
            const int m = (count + b.browser->Row().N - 1) / b.browser->Row().N;
            b.browser->ShowPage(1);
            ExpectPage(b, 1, count);
            for (int n = 2; n <= m; ++n) {
                b.browser->Next();
                ExpectPage(b, n, count);
            }
            // On an empty table m is 0, so the expected page is held at 1.
            b.browser->Next();  // never beyond the last page
            ExpectPage(b, std::max(m, 1), count);
            for (int n = m - 1; n >= 1; --n) {
                b.browser->Prev();
                ExpectPage(b, n, count);
            }
            b.browser->Prev();
            ExpectPage(b, 1, count);
            b.browser->Last();
            ExpectPage(b, std::max(m, 1), count);
            b.browser->First();
            ExpectPage(b, 1, count);
            EXPECT_TRUE(b.reports.isEmpty());
        }
    }
}

TEST(ThumbBrowserEngine, NamesHintsAndPlaces) {
    QTemporaryDir dir;
    // The frame browser has a none cell, captions and hints; the sticker and effect browsers below
    // check the naming and place rules of other rows.
    Browser b(kFrm, 22, dir.path());
    EXPECT_EQ(b.browser->Cell(5)->objectName(), "Img_Frm05");
    EXPECT_EQ(b.browser->Cell(5)->toolTip(), "双击添加画框");
    // Neighbouring cells in a row sit 86 pixels apart, from x 96 to x 182.
    EXPECT_EQ(b.browser->Cell(4)->geometry(), QRect(96, 127, 68, 51));
    EXPECT_EQ(b.browser->Cell(5)->geometry(), QRect(182, 127, 68, 51));
    EXPECT_EQ(b.browser->Caption(11)->objectName(), "Lab_Frm11");
    EXPECT_EQ(b.browser->Caption(11)->pos(), QPoint(197, 323));
    EXPECT_EQ(b.browser->NoneCell()->objectName(), "Img_NoFrm");
    EXPECT_EQ(b.browser->NoneCell()->toolTip(), "只显示画框");
    EXPECT_EQ(b.browser->PageLabel()->objectName(), "Lab_FrameLstDet");
    EXPECT_EQ(b.browser->PageLabel()->pos(), QPoint(155, 34));
    const char* names[] = {"TeBtn_FrmFirst", "TeBtn_FrmPre", "TeBtn_FrmNext", "TeBtn_FrmLast"};
    const char* captions[] = {"最前", "上翻", "下翻", "最后"};
    const char* hints[] = {"第一页画框", "上一页画框", "下一页画框", "最后一页画框"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.browser->Button(i)->objectName(), names[i]);
        EXPECT_EQ(b.browser->Button(i)->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(b.browser->Button(i)->toolTip(), QString::fromUtf8(hints[i]));
        EXPECT_EQ(b.browser->Button(i)->size(), QSize(35, 28));
    }
    Browser sticker(kDTT, 24, dir.path());
    // The sticker browser has no none cell and no button hints.
    EXPECT_EQ(sticker.browser->NoneCell(), nullptr);
    EXPECT_EQ(sticker.browser->Cell(12)->objectName(), "Img_DTT12");
    EXPECT_TRUE(sticker.browser->Button(0)->toolTip().isEmpty());
    EXPECT_EQ(sticker.browser->Button(3)->x(), 226);
    Browser effects(kDTTTX, 28, dir.path());
    EXPECT_EQ(effects.browser->Cell(7)->objectName(), "Img_DTTTx07");
    EXPECT_EQ(effects.browser->Caption(7)->objectName(), "Lab_DTTTX07");
    EXPECT_EQ(effects.browser->Caption(4)->pos(), QPoint(40, 264));
}

TEST(ThumbBrowserEngine, StoredPageBeyondTheLastIsTakenAsTheLast) {
    QTemporaryDir dir;
    Browser b(kYZh, 25, dir.path());
    // Pages past the end clamp to the last and pages below 1 to the first: 25 records at 11 per
    // page give page 3 for 9 and page 1 for -2.
    b.browser->ShowPage(9);
    ExpectPage(b, 3, 25);
    b.browser->ShowPage(-2);
    ExpectPage(b, 1, 25);
    // Select turns a cell of the shown page into a record and remembers the cell.
    b.browser->ShowPage(3);
    // Slots here count from 0: slot 0 of page 3 is record 2 * 11 + 1 = 23, whose entry index is
    // 22, and only slots 0 to 2 are shown.
    b.browser->Select(0);
    EXPECT_EQ(b.table.RecNo(), 23);
    EXPECT_EQ(b.chosen, 0);
    EXPECT_EQ(b.browser->EntryOf(0), 22);
    EXPECT_TRUE(b.browser->SlotShown(2));
    EXPECT_FALSE(b.browser->SlotShown(3)) << "page 3 shows records 23 to 25";
}

TEST(ThumbBrowserEngine, UnreadableThumbnailLeavesABlankCellAndReportsOnce) {
    QTemporaryDir dir;
    // Entries 2 and 5 are two bytes that are no picture, so cells 3 and 6 of page 1 cannot be
    // drawn.
    Browser b(kFrm, 22, dir.path(), [](int i) {
        return i == 2 || i == 5 ? std::vector<uint8_t>{'n', 'o'} : GreyBmp(10 + i);
    });
    b.browser->ShowPage(1);
    // Two bad entries on one page still give a single report, and it names the container file.
    ASSERT_EQ(b.reports.size(), 1) << b.reports.join("\n").toStdString();
    EXPECT_TRUE(b.reports[0].contains("thumbs.vlix"));
    EXPECT_EQ(CellGrey(b.browser->Cell(3)), -1);
    EXPECT_EQ(CellGrey(b.browser->Cell(6)), -1);
    // Cell 4 still shows entry 3 at grey 13, so a bad entry does not shift the ones after it.
    EXPECT_EQ(CellGrey(b.browser->Cell(4)), 13);
    EXPECT_EQ(b.browser->Caption(3)->text(), "t3");
    EXPECT_EQ(b.browser->PageLabel()->text(), "当前第1页/共2页");
    EXPECT_TRUE(b.browser->Button(2)->isEnabled());
    b.browser->Highlight(3);  // nothing to brighten, nothing to report
    EXPECT_EQ(b.reports.size(), 1);
    EXPECT_EQ(CellGrey(b.browser->Cell(3)), -1);
}

TEST(ThumbBrowserEngine, HoverBrightensOnceClampsAndTheBareSheetRestores) {
    QTemporaryDir dir;
    const struct {
        ThumbKind kind;
        int level, bright;
    } cases[] = {{kFrm, 230, 255}, {kYZhShu, 100, 130}, {kDTT, 200, 255}, {kYZhDTT, 100, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ThumbRowOf(c.kind).Sheet);
        // Every entry has the same level, so any cell's grey tells plain from brightened.
        Browser b(c.kind, 14, dir.path(), [&](int) { return GreyBmp(c.level); });
        int restores = 0;
        ThumbBrowser::Handlers handlers;
        // Moves that reach the bare sheet restore the plain picture and are counted.
        handlers.SheetMouseMove = [&] {
            ++restores;
            b.browser->Restore();
        };
        for (int k = 1; k <= b.browser->Row().N; ++k)
            handlers.MouseMove.push_back([&b, k] { b.browser->Highlight(k); });
        b.browser->Bind(handlers);
        // Sized so the point (330, 390) used below falls on the sheet itself.
        b.sheet.resize(340, 400);
        b.browser->ShowPage(1);
        EXPECT_EQ(b.hover, -1) << "a page view clears the hover";
        ThumbCell* cell = b.browser->Cell(2);
        // Three moves over one cell must brighten it once, not stack the lift.
        for (int i = 0; i < 3; ++i) Move(cell, QPoint(5 + i, 5));
        EXPECT_EQ(b.hover, 2);
        EXPECT_EQ(CellGrey(cell), c.bright) << "brightened once";
        // A move over a caption or a page button does not restore; the bare sheet does.
        Move(b.browser->Caption(2), QPoint(3, 3));
        Move(b.browser->Button(1), QPoint(3, 3));
        EXPECT_EQ(restores, 0);
        Move(&b.sheet, QPoint(330, 390));
        EXPECT_EQ(restores, 1);
        EXPECT_EQ(b.hover, -1);
        EXPECT_EQ(CellGrey(cell), c.level);
        // Straight from one cell to the next: the one before goes back to plain.
        Move(cell, QPoint(5, 5));
        // Moving straight from cell 2 to cell 3 never touches the sheet, so the highlight itself
        // must put cell 2 back.
        Move(b.browser->Cell(3), QPoint(5, 5));
        EXPECT_EQ(b.hover, 3);
        EXPECT_EQ(CellGrey(cell), c.level);
        EXPECT_EQ(CellGrey(b.browser->Cell(3)), c.bright);
        // Hidden cells are skipped: page 2 shows 14 - N cells.
        b.browser->Last();
        // With 14 records the last page shows 14 - N cells, so slot 14 - N + 1 is the first hidden
        // one.
        const int hidden = 14 - b.browser->Row().N + 1;
        b.browser->Highlight(hidden);
        EXPECT_EQ(b.hover, -1);
    }
}

// Width of a text in the widget's own font.
int TextWidth(const QWidget* w, const QString& text) {
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

// The page label shows its whole text, clear of the four buttons, and everything stays on the
// sheet (width: the form's 340-pixel tab less its frame).
void ExpectLabelFits(const ThumbBrowser& b, int sheetWidth) {
    const QLabel* label = b.PageLabel();
    SCOPED_TRACE((QString::fromLatin1(b.Row().Sheet) + " " + label->text()).toStdString());
    // The label's whole text must fit inside its contents rectangle, in the label's own font.
    EXPECT_LE(TextWidth(label, label->text()), label->contentsRect().width());
    EXPECT_LE(label->geometry().right(), sheetWidth);
    for (int i = 0; i < 4; ++i) {
        const QRect button = b.Button(i)->geometry();
        EXPECT_FALSE(button.intersects(label->geometry())) << i;
        EXPECT_LE(button.right(), sheetWidth) << i;
        if (i > 0) {
            // Buttons must run left to right with a gap, each ending before the next begins.
            EXPECT_LT(b.Button(i - 1)->geometry().right(), button.left()) << i;
        }
    }
}

TEST(ThumbBrowserEngine, PageLabelsStayClearOfTheirButtonsAtAnyPageCount) {
    QTemporaryDir dir;
    for (int kind = 0; kind < kThumbKinds; ++kind) {
        // Totals of one, two and three digits widen the label text.
        for (int pages : {1, 4, 12, 100}) {
            // N times the page count gives exactly that many pages, the last one full.
            Browser b(static_cast<ThumbKind>(kind), pages * ThumbRowOf(static_cast<ThumbKind>(kind)).N,
                      dir.path());
            b.browser->ShowPage(1);
            ExpectLabelFits(*b.browser, 338);
            const int next = b.browser->Button(2)->x();
            b.browser->Last();
            ExpectLabelFits(*b.browser, 338);
            // The next button keeps its x between page 1 and the last page, so the label's width
            // does not push the buttons.
            EXPECT_EQ(b.browser->Button(2)->x(), next) << "the buttons stay put while paging";
        }
    }
    // Where the label fits, the buttons keep their places.
    Browser sticker(kDTT, 40, dir.path());
    sticker.browser->ShowPage(1);
    // With 40 records the sticker browser's label fits, so its buttons stay at the x values
    // checked earlier.
    EXPECT_EQ(sticker.browser->Button(2)->x(), 189);
    EXPECT_EQ(sticker.browser->Button(3)->x(), 226);
}

// The nine browsers of the window as the demo fills them: every page label clear of its
// buttons, every caption and every none cell's text on one line in its place.
TEST_F(StudioTest, EveryBrowserTextFitsItsPlace) {
    TestForm& f = Start();
    f.show();
    // Lets the shown form lay out before widths are read.
    QCoreApplication::processEvents();
    for (ThumbBrowser* b : {f.FrmBrowser, f.FrmShuBrowser, f.YZhBrowser, f.YZhShuBrowser,
                            f.YZhDTTBrowser, f.DTTBrowser, f.TXBrowser, f.TXShuBrowser,
                            f.DTTTXBrowser}) {
        SCOPED_TRACE(b->Row().Sheet);
        // On screen, so the sheet has its real width.
        for (QWidget* page : {f.TePgCon_Sheet_Edit, f.TePgCon_Sheet_EditShu, f.TeTabSheet_DTT}) {
            if (!page->isAncestorOf(b->Sheet())) continue;
            f.TePgCon_Main->setTabVisible(f.TePgCon_Main->indexOf(page), true);
            f.TePgCon_Main->setCurrentWidget(page);
        }
        // A page added to a QTabWidget sits in the tab widget's inner stack, so the sheet's
        // grandparent is the tab widget that selects it.
        qobject_cast<QTabWidget*>(b->Sheet()->parentWidget()->parentWidget())
            ->setCurrentWidget(b->Sheet());
        QCoreApplication::processEvents();
        const int sheetWidth = b->Sheet()->width();
        ASSERT_TRUE(b->Sheet()->isVisible());
        // Each page is checked, because labels and captions change with the page shown.
        for (int page = 1; page <= b->PageCount(); ++page) {
            b->ShowPage(page);
            ExpectLabelFits(*b, sheetWidth);
            for (int k = 1; k <= b->Row().N; ++k) {
                const QLabel* caption = b->Caption(k);
                // Captions hidden on a short last page are skipped.
                if (caption->isHidden()) continue;
                EXPECT_LE(TextWidth(caption, caption->text()), caption->contentsRect().width())
                    << caption->text().toStdString();
            }
        }
        // Only some browsers have a none cell; its text must stay on one line, fit its box, keep
        // clear of cell 1 and stay on the sheet.
        if (const ThumbCell* none = b->NoneCell()) {
            EXPECT_FALSE(none->wordWrap());
            EXPECT_LE(TextWidth(none, none->text()), none->contentsRect().width())
                << none->text().toStdString();
            EXPECT_FALSE(none->geometry().intersects(b->Cell(1)->geometry()));
            EXPECT_GE(none->x(), 0);
        }
    }
    // Any message the form gathered while the browsers were shown fails the test and is printed.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace mv
