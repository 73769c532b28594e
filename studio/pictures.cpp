/*
 * Keeps the landscape and portrait picture lists in step, builds the tool strip under each edit
 * view, and opens the selected entry into a picture layer. CachedPicture decodes the selected file
 * once, large enough for both views' openings, and holds only that one picture; LoadPictureInto
 * places it on a layer. OpenPicture decides by the file's own shape which view takes it, and when
 * that differs from the list it came from it moves the selection, the opened marks and the visible
 * tab to the other view. Deleting removes rows by index from both lists, so they must hold the
 * same files in the same order.
 */
#include "studio/pictures.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "core/codec.h"
#include "core/errors.h"
#include "platform/guards.h"
#include "platform/messagebox.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace mv {

// Scans for a selected row instead of taking the current one, so a current but unselected row does
// not count; -1 for an empty list or no selection.
int FirstSelectedRow(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) return i;
    return -1;
}

// s is the selected row (-1 for none) and c the count; the result is the new row plus the enabled
// state of First, Prev, Next and Last. Browsing wraps: Next from the last row or from none goes to
// the first. Example: c = 5, s = 3, Next hits s == c - 2 and returns atLast, row 4 with First and
// Prev on, Next and Last off.
PictureBrowse BrowsePictureStep(PictureStep step, int s, int c) {
    const PictureBrowse atFirst{0, false, false, true, true};
    const PictureBrowse atLast{c - 1, true, true, false, false};
    switch (step) {
        case PictureStep::First:
            return atFirst;
        case PictureStep::Last:
            return atLast;
        case PictureStep::Next:
            if (s == c - 1 || s == -1) return atFirst;
            if (s == c - 2) return atLast;
            return {s + 1, true, true, true, true};
        case PictureStep::Prev:
            if (s == 0 || s == -1) return atLast;
            if (s == 1) return atFirst;
            return {s - 1, true, true, true, true};
    }
    // Reached only with a value outside the four steps.
    return atFirst;
}

// ---- the picture lists of the main window ----

namespace {

using Form = TfrmBasicMainForm_Action;

// Alternating label and pattern list, separated by '|'.
const QString kPictureFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Entries are checkable and start unticked: deleting acts on ticks, not on the selection.
void AppendPicture(QListWidget* list, const QString& path) {
    auto* item = new QListWidgetItem(path, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// A row past the end, such as the count after a cancelled dialog, leaves nothing selected because
// item() returns null.
void SelectOnly(QListWidget* list, int row) {
    list->clearSelection();
    if (QListWidgetItem* item = list->item(row)) {
        item->setSelected(true);
        list->scrollToItem(item);
    }
}

}  // namespace

void Form::BuildPictureList() {
    auto bind = [this](QPushButton* b, void (Form::*handler)()) {
        // Every button handler runs inside Guarded, as do the list double-clicks below.
        connect(b, &QPushButton::clicked, this,
                [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
    };
    Btn_Pic_Load->setToolTip(QStringLiteral("载入图片"));
    TeBtn_DeleteFile->setToolTip(QStringLiteral("删除选中的图片"));
    TeButton1->setToolTip(QStringLiteral("删除全部图片"));
    // The portrait strip's delete buttons reuse the landscape tooltips, and TeButton30 is bound to
    // TeButton1Click, so both delete-all buttons behave the same.
    TeButton29->setToolTip(TeBtn_DeleteFile->toolTip());
    TeButton30->setToolTip(TeButton1->toolTip());
    bind(TeButton28, &Form::TeButton28Click);
    bind(TeBtn_DeleteFile, &Form::TeBtn_DeleteFileClick);
    bind(TeButton29, &Form::TeButton29Click);
    bind(TeButton1, &Form::TeButton1Click);
    bind(TeButton30, &Form::TeButton1Click);
    for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] {
            Guarded(this, [&] {
                list == TePic_Main_list ? TePic_Main_listDblClick() : TePic_Main_listShuDblClick();
            });
        });
    }

    // The tool strip under each view.
    struct Strip {
        ImageView* view;
        QPushButton *&restore, *&select;
        const char *restoreName, *selectName;
        void (Form::*restoreClick)();
        void (Form::*selectClick)();
        // A null here is what marks the landscape strip in the loop below.
        QPushButton** browse;  // the landscape strip's browse buttons, else null
    };
    QPushButton* shuBrowse[4] = {};
    // Pointers to the form's Btn_Pic_* members, so the loop stores each new landscape button in
    // its field.
    QPushButton** hengBrowse[4] = {&Btn_Pic_First, &Btn_Pic_Pre, &Btn_Pic_Next, &Btn_Pic_Last};
    const Strip strips[2] = {{ImgView_Main_Edit_Img, TeButton8, TeButton9, "TeButton8", "TeButton9",
                              &Form::TeButton8Click, &Form::TeButton9Click, nullptr},
                             {ImgView_EditShu, TeButton31, TeButton32, "TeButton31", "TeButton32",
                              &Form::TeButton31Click, &Form::TeButton32Click, shuBrowse}};
    const char* const browseNames[4] = {"Btn_Pic_First", "Btn_Pic_Pre", "Btn_Pic_Next",
                                        "Btn_Pic_Last"};
    const char* const browseCaptions[4] = {"最前", "上翻", "下翻", "最后"};
    const char* const browseHints[4] = {"第一幅图片", "上一幅图片", "下一幅图片", "最后一幅图片"};
    void (Form::*const browseClicks[4])() = {&Form::Btn_Pic_FirstClick, &Form::Btn_Pic_PreClick,
                                             &Form::Btn_Pic_NextClick, &Form::Btn_Pic_LastClick};
    for (const Strip& s : strips) {
        // The strip is appended to the box layout holding the view; a parent without a box layout
        // throws.
        QWidget* box = s.view->parentWidget();
        auto* boxLayout = qobject_cast<QBoxLayout*>(box->layout());
        if (!boxLayout) throw Error("The edit view has no tool strip");
        auto* row = new QHBoxLayout;
        const bool heng = s.browse == nullptr;
        for (int i = 0; i < 4; ++i) {
            // Portrait buttons get a null name, which leaves their object name empty.
            QPushButton* b =
                NewButton(box, heng ? browseNames[i] : nullptr, browseCaptions[i], browseHints[i]);
            // The browse buttons start hidden; BrowsePicture only changes whether they are
            // enabled.
            b->hide();
            row->addWidget(b);
            if (heng) {
                *hengBrowse[i] = b;
                bind(b, browseClicks[i]);
            } else {
                s.browse[i] = b;  // no handlers, as shipped
            }
        }
        row->addStretch(1);
        s.restore = NewButton(box, s.restoreName, "复原", "恢复图片大小");
        s.select = NewButton(box, s.selectName, "选中图片", "选中图片");
        row->addWidget(s.restore);
        row->addWidget(s.select);
        bind(s.restore, s.restoreClick);
        bind(s.select, s.selectClick);
        boxLayout->addLayout(row);
    }
}

// ---- current picture ----

const CachedListPicture* Form::CachedPicture(QListWidget* list) {
    const int row = FirstSelectedRow(list);
    if (row < 0) return nullptr;
    const QString path = list->item(row)->text();
    auto cached = FPictureCache.find(path);
    if (cached == FPictureCache.end()) {
        // Either list may draw the picture into either view, at its own proportions just
        // covering the view's opening: pixels enough to cover both openings are read, which
        // is never fewer than such a layer needs.
        const QSizeF heng = PictureWindow(true).size(), shu = PictureWindow(false).size();
        // Reads at least the larger width and the larger height of the two openings, rounded up;
        // e.g. openings of 400 x 300 and 300 x 400 ask for 400 x 400.
        ScaledPicture read = ReadPictureFileScaled(
            NativePath(path), static_cast<int>(std::ceil(std::max(heng.width(), shu.width()))),
            static_cast<int>(std::ceil(std::max(heng.height(), shu.height()))));
        CachedListPicture picture;
        static_cast<Bitmap32&>(picture) = std::move(read.pixels);
        picture.FileWidth = read.fileWidth;
        picture.FileHeight = read.fileHeight;
        // Only the current picture is kept.
        FPictureCache.clear();
        cached = FPictureCache.emplace(path, std::move(picture)).first;
    }
    return &cached->second;
}

void Form::CacheSelectedPicture() {
    // FZorvStyle 0 means the portrait view is in use, anything else the landscape one, matching
    // what OpenPicture sets.
    CachedPicture(FZorvStyle == 0 ? TePic_Main_listShu : TePic_Main_list);
}

void Form::LoadPictureInto(QListWidget* list, BitmapLayer*& layer, bool landscape) {
    if (!layer) return;
    const CachedListPicture* picture = CachedPicture(list);
    if (!picture) return;
    // Placed by the file's own shape, which the reduced pixels may round off.
    layer->setBitmap(PictureLayerPixels(
        *picture, PlacePicture(picture->FileWidth, picture->FileHeight, FScreenWidth,
                               FScreenHeight, landscape)));
    PlacePictureLayer(layer, landscape);
}

void Form::LoadHengPicture(BitmapLayer*& layer) { LoadPictureInto(TePic_Main_list, layer, true); }

void Form::LoadShuPicture(BitmapLayer*& layer) {
    LoadPictureInto(TePic_Main_listShu, layer, false);
}

// ---- adding and deleting ----

void Form::Btn_Pic_LoadClick() {
    TfrmBasicMainForm_DB::Btn_Pic_LoadClick();
    AddPictures();
}

void Form::AddPictures() {
    // Taken before appending, so n is the row of the first new file; after a cancel n equals the
    // count and nothing gets selected.
    const int n = TePic_Main_list->count();
    TeOpenPic_Main_Dlg.Filter = kPictureFilter;
    if (TeOpenPic_Main_Dlg.Execute(this)) {
        for (const QString& file : TeOpenPic_Main_Dlg.Files) {
            AppendPicture(TePic_Main_list, file);
            AppendPicture(TePic_Main_listShu, file);
        }
    }
    // The first new file becomes the selected one; after a cancel there is none.
    for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu}) SelectOnly(list, n);
}

void Form::DeselectAllItems(QListWidget* list) { list->clearSelection(); }

void Form::DeleteTickedPictures(QListWidget* list) {
    // Ticks are read from the given list only; the same row is then removed from both lists.
    if (list->count() < 1) return;
    if (MessageBox::confirm(this, QStringLiteral("真的要删除打钩的图片吗？")) != MessageBox::kYes)
        return;
    // A one-selection list moves the selection onto the neighbour of a removed current
    // entry, making a picture the user never opened the current one. Without a current
    // entry nothing moves and the entries that stay keep their own marks.
    for (QListWidget* each : {TePic_Main_list, TePic_Main_listShu})
        each->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // Walking from the end keeps rows not yet visited in place: with ticks on rows 1 and 3, row 3
    // goes first and row 1 is still row 1.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->item(i)->checkState() != Qt::Checked) continue;
        delete TePic_Main_listShu->takeItem(i);
        delete TePic_Main_list->takeItem(i);
    }
    // The cached picture goes with its last entry.
    if (!FPictureCache.empty() &&
        TePic_Main_list
            ->findItems(FPictureCache.begin()->first, Qt::MatchExactly | Qt::MatchCaseSensitive)
            .isEmpty())
        FPictureCache.clear();
}

void Form::TeButton1Click() {
    if (TePic_Main_list->count() < 1) return;
    if (MessageBox::confirm(this, QStringLiteral("真的要删除所有的图片吗？")) != MessageBox::kYes)
        return;
    TePic_Main_list->clear();
    TePic_Main_listShu->clear();
    FPictureCache.clear();
    // FCurrPic -1 marks no picture open; the effect previews then fall back to the sample.
    FCurrPic = -1;
}

void Form::RestorePicturePlace(EditCanvas& canvas, bool landscape) {
    if (!canvas.PicLayer) return;
    PlacePictureLayer(canvas.PicLayer, landscape);
    SelectPictureLayer(canvas);
}

void Form::SelectPictureLayer(EditCanvas& canvas) {
    SelectLayer(canvas, nullptr);
    SelectLayer(canvas, canvas.PicLayer);
}

// ---- opening by shape ----

QPersistentModelIndex& Form::OpenedEntry(QListWidget* list) {
    // Each list keeps its own persistent index, which follows its row as rows move and becomes
    // invalid when that row is removed.
    return list == TePic_Main_listShu ? FOpenedEntryShu : FOpenedEntry;
}

void Form::MarkOpened(QListWidget* list) {
    const int row = FirstSelectedRow(list);
    OpenedEntry(list) =
        row >= 0 ? QPersistentModelIndex(list->model()->index(row, 0)) : QPersistentModelIndex();
}

void Form::ReselectOpened(QListWidget* list) {
    const QPersistentModelIndex& opened = OpenedEntry(list);
    if (opened.isValid()) {
        list->setCurrentRow(opened.row(), QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(opened.row()));
    } else {
        list->clearSelection();
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void Form::OpenPicture(bool fromShu) {
    BusyCursor busy;
    QListWidget* own = fromShu ? TePic_Main_listShu : TePic_Main_list;
    QListWidget* other = fromShu ? TePic_Main_list : TePic_Main_listShu;
    const CachedListPicture* picture = nullptr;
    try {
        picture = CachedPicture(own);
    } catch (...) {
        // Nothing was opened: the picture on screen stays the one the effects, the previews
        // and the restore cell work on, and the list says so.
        ReselectOpened(own);
        throw;
    }
    // No selection: nothing changes, FCurrPic included.
    if (!picture) return;
    const int row = FirstSelectedRow(own);
    // The file's shape: a reduced decode may round a nearly square picture to a square one.
    // A square picture stays in the view of its own list.
    const int w = picture->FileWidth, h = picture->FileHeight;
    // Example: an 800 x 600 file from the portrait list gives wide true, which does not fit its
    // sheet, so it moves to the landscape view; a 600 x 600 file from the portrait list stays
    // portrait.
    const bool wide = w > h || (w == h && !fromShu);
    if (wide == !fromShu) {  // fits the sheet it was opened from
        if (wide) {
            LoadHengPicture(FHengPicLayer);
        } else {
            LoadShuPicture(FShuPicLayer);
        }
        SelectPictureLayer(wide ? Heng : Shu);
        FCurrPic = 1;
        MarkOpened(own);
        if (wide) PreviewShownTX();
        return;
    }
    DeselectAllItems(other);
    // Selects the same row in the other list, relying on both lists holding the same files in the
    // same rows.
    if (QListWidgetItem* item = other->item(row)) item->setSelected(true);
    MarkOpened(own);
    MarkOpened(other);
    if (wide) {
        LoadHengPicture(FHengPicLayer);
    } else {
        LoadShuPicture(FShuPicLayer);
    }
    SelectPictureLayer(wide ? Heng : Shu);
    QWidget* show = wide ? TePgCon_Sheet_Edit : TePgCon_Sheet_EditShu;
    QWidget* hide = wide ? TePgCon_Sheet_EditShu : TePgCon_Sheet_Edit;
    // Only the edit tab of the picture's shape stays visible, and it becomes current.
    TePgCon_Main->setTabVisible(TePgCon_Main->indexOf(hide), false);
    TePgCon_Main->setTabVisible(TePgCon_Main->indexOf(show), true);
    TePgCon_Main->setCurrentWidget(show);
    // The effects apply only while FZorvStyle is 0 or 1; here it follows the view now shown.
    FZorvStyle = wide ? 1 : 0;
    FCurrPic = 1;
    if (wide) PreviewShownTX();
}

// Only the landscape effect previews refresh, and only when their sheet is the current one.
void Form::PreviewShownTX() {
    // The picture counts as open by now, so the previews show it, not the sample.
    if (TePageCon_Frame->currentWidget() == TeTeXiaoFrm_Sheet) PreviewTX();
}

void Form::BrowsePicture(PictureStep step) {
    const int count = TePic_Main_list->count();
    // An empty list changes nothing, the button states included.
    if (count == 0) return;
    const PictureBrowse b = BrowsePictureStep(step, FirstSelectedRow(TePic_Main_list), count);
    DeselectAllPictures();
    TePic_Main_list->item(b.entry)->setSelected(true);
    // If opening throws, the browse buttons keep their previous enabled states.
    OpenPicture(false);
    Btn_Pic_First->setEnabled(b.first);
    Btn_Pic_Pre->setEnabled(b.prev);
    Btn_Pic_Next->setEnabled(b.next);
    Btn_Pic_Last->setEnabled(b.last);
}

}  // namespace mv
