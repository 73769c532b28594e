// Save, wallpaper and full screen: every command that turns an edit view into one flat
// picture, and the window's Enter and Esc keys.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

#include "core/codec.h"
#include "core/errors.h"
#include "core/savepicture.h"
#include "platform/guards.h"
#include "platform/messagebox.h"
#include "platform/processrunner.h"
#include "platform/registry.h"
#include "platform/screeninfo.h"
#include "platform/wallpaper.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace mv {

namespace {

// Runs f when the scope ends, also on an exception.
template <class F>
struct AtExit {
    F f;
    ~AtExit() { f(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

// The extension a name filter lists first: "JPEG Image File (*.jpeg)" gives "jpeg".
QString FilterSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    return pattern.match(filter).captured(1);
}

// Qt adds the default suffix only to a name without a dot. So the name is settled here,
// before Qt's own overwrite question, which then asks about the file that is written: a name
// ending in dots ("x.") is made bare, and one whose last extension names no picture format
// ("旅行.2024") gets the chosen type's extension; Qt adds it to the bare one.
class SavePictureDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            const QString typed = edit->text();
            const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
            qsizetype end = typed.size();
            while (end > slash + 1 && typed.at(end - 1) == QLatin1Char('.')) --end;
            QString name = end > slash + 1 ? typed.left(end) : typed;
            // A folder typed by name is entered, as Qt does, whatever its name.
            const bool folder = QFileInfo(QDir(directory()), name).isDir();
            if (!folder && !name.contains(QLatin1Char('"')) &&
                name.indexOf(QLatin1Char('.'), slash + 1) > slash &&
                !HasPictureExtension(name.toStdString()) && !defaultSuffix().isEmpty())
                name += QLatin1Char('.') + defaultSuffix();
            if (name != typed) {
                // A file picked in the list is what Qt takes before the typed name: the name
                // settled here decides instead.
                if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")))
                    list->clearSelection();
                edit->setText(name);
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

double TfrmBasicMainForm_Action::FullScreenScale(QSize picture, QSize screen, double scale) {
    if (picture.isEmpty() || screen.isEmpty()) return scale;
    return std::min({scale, 0.9 * screen.width() / picture.width(),
                     0.9 * screen.height() / picture.height()});
}

void TfrmBasicMainForm_Action::ClearToWhite(ImageView* view) {
    Bitmap32& b = view->bitmap();
    std::fill(b.data(), b.data() + b.pixelCount(), 0xFFFFFFFFu);
    view->bitmapChanged();
}

QPushButton* TfrmBasicMainForm_Action::CommandButton(QWidget* parent, const char* name,
                                                    const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAccessibleDescription(hint);
    return b;
}

void TfrmBasicMainForm_Action::BindClick(QAbstractButton* button,
                                         void (TfrmBasicMainForm_Action::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
}

QFileDialog* TfrmBasicMainForm_Action::SaveDialog(QFileDialog*& slot, const char* name,
                                                 const QString& title, const QStringList& filters) {
    if (slot) return slot;
    // Qt's own dialog, so it wears the skin like every other window; it asks before
    // overwriting. A bare name gets the chosen filter's extension inside the dialog, so the
    // question is about the name that is then written.
    auto* dialog = new SavePictureDialog(this, title);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(FilterSuffix(filters.value(0)));
    connect(dialog, &QFileDialog::filterSelected, dialog,
            [dialog](const QString& filter) { dialog->setDefaultSuffix(FilterSuffix(filter)); });
    slot = dialog;
    return dialog;
}

void TfrmBasicMainForm_Action::ClearDialogName(QFileDialog* dialog) {
    // selectFile() ignores an empty name; the name field is the dialog's own line edit. The
    // file picked in the list goes too: Qt would take it before a name typed next time.
    if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        list->clearSelection();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->clear();
}

void TfrmBasicMainForm_Action::BuildSaveControls() {
    // The strips sit under the edit views, inside their group boxes.
    auto strip = [](ImageView* view) {
        auto* box = qobject_cast<QBoxLayout*>(view->parentWidget()->layout());
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        box->addLayout(row);
        return row;
    };
    QWidget* heng = ImgView_Main_Edit_Img->parentWidget();
    QHBoxLayout* hengRow = strip(ImgView_Main_Edit_Img);
    Btn_Pic_Save = CommandButton(heng, "Btn_Pic_Save", QStringLiteral("保存"), QStringLiteral("保持当前图片"));
    TeBtn_WallPaper = CommandButton(heng, "TeBtn_WallPaper", QStringLiteral("设为墙纸"), QStringLiteral("设置成桌面"));
    TeBtn_FullScreen = CommandButton(heng, "TeBtn_FullScreen", QStringLiteral("全屏"), QStringLiteral("全屏预览图片"));
    TeButton7 = CommandButton(heng, "TeButton7", QStringLiteral("打印"), QStringLiteral("打印当前图片"));
    for (QPushButton* b : {Btn_Pic_Save, TeBtn_WallPaper, TeBtn_FullScreen, TeButton7}) hengRow->addWidget(b);

    QWidget* shu = ImgView_EditShu->parentWidget();
    QHBoxLayout* shuRow = strip(ImgView_EditShu);
    TeButton38 = CommandButton(shu, "TeButton38", QStringLiteral("保存"), QStringLiteral("保持当前图片"));
    TeButton37 = CommandButton(shu, "TeButton37", QStringLiteral("全屏"), QStringLiteral("全屏预览图片"));
    TeButton40 = CommandButton(shu, "TeButton40", QStringLiteral("打印"), QStringLiteral("打印当前图片"));
    for (QPushButton* b : {TeButton38, TeButton37, TeButton40}) shuRow->addWidget(b);

    BindClick(Btn_Pic_Save, &TfrmBasicMainForm_Action::Btn_Pic_SaveClick);
    BindClick(TeButton38, &TfrmBasicMainForm_Action::TeButton38Click);
    BindClick(TeBtn_WallPaper, &TfrmBasicMainForm_Action::TeBtn_WallPaperClick);
    BindClick(TeBtn_FullScreen, &TfrmBasicMainForm_Action::TeBtn_FullScreenClick);
    BindClick(TeButton37, &TfrmBasicMainForm_Action::TeButton37Click);
    BindClick(TeButton7, &TfrmBasicMainForm_Action::TeButton7Click);
    BindClick(TeButton40, &TfrmBasicMainForm_Action::TeButton40Click);

    // The full-screen view is a window of its own, so the main window stays as it is.
    FrmFullScreen = new QWidget(this, Qt::Window | Qt::FramelessWindowHint);
    FrmFullScreen->setObjectName(QStringLiteral("FrmFullScreen"));
    FrmFullScreen->setStyleSheet(QStringLiteral("background: black;"));
    auto* fsLayout = new QVBoxLayout(FrmFullScreen);
    fsLayout->setContentsMargins(0, 0, 0, 0);
    ImgView_EditFullScreen = new ImageView(FrmFullScreen);
    ImgView_EditFullScreen->setObjectName(QStringLiteral("ImgView_EditFullScreen"));
    ImgView_EditFullScreen->setFrameShape(QFrame::NoFrame);
    ImgView_EditFullScreen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImgView_EditFullScreen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fsLayout->addWidget(ImgView_EditFullScreen);
    connect(ImgView_EditFullScreen, &ImageView::paintStage, this,
            [this](ImageView* v, QImage& buffer, int stage) { ImgView_EditFullScreenPaintStage(v, buffer, stage); });
    // A click anywhere leaves full screen as Esc does.
    connect(ImgView_EditFullScreen, &ImageView::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int, Layer*) {
                Guarded(this, [&] { FormKeyDown(Qt::Key_Escape); });
            });
    qApp->installEventFilter(this);
}

// ---- flatten and save ----

void TfrmBasicMainForm_Action::FlattenViewToFile(ImageView* view) {
    // An edit view's sizing frame is hidden meanwhile and its layer selected again after.
    EditCanvas* canvas = view == Heng.View ? &Heng : view == Shu.View ? &Shu : nullptr;
    Layer* keep = canvas ? canvas->Selected : nullptr;
    if (canvas) SelectLayer(*canvas, nullptr);
    AtExit reselect{[&] {
        if (canvas) SelectLayer(*canvas, keep);
    }};
    view->setBitmap(view->renderToBitmap());
    const QString file = Scratch(files::TempBmp);
    WritingFile(file, [&] { WriteBmp32File(NativePath(file), view->bitmap()); });
}

void TfrmBasicMainForm_Action::SavePictureAs(ImageView* view) {
    QFileDialog* dialog = SaveDialog(TeSavePic_Dlg, "TeSavePic_Dlg", QStringLiteral("保存图片"),
                                     {QStringLiteral("JPEG Image File (*.jpg)"),
                                      QStringLiteral("JPEG Image File (*.jpeg)"),
                                      QStringLiteral("Bitmaps (*.bmp)")});
    if (dialog->exec() != QDialog::Accepted) return;
    const QString name = dialog->selectedFiles().value(0);
    if (name.isEmpty()) return;
    AtExit white{[view] { ClearToWhite(view); }};
    BusyCursor busy;
    FlattenViewToFile(view);
    try {
        SavePictureFile(NativePath(name), view->bitmap());
    } catch (const Error& e) {
        MessageBox::notice(this, QStringLiteral("无法保存图片：") + name + QStringLiteral("\n") +
                                     QString::fromStdString(e.what()));
        return;
    }
    ClearDialogName(dialog);
}

void TfrmBasicMainForm_Action::Btn_Pic_SaveClick() {
    SelectHengLayer(nullptr);
    SavePictureAs(ImgView_Main_Edit_Img);
}

void TfrmBasicMainForm_Action::TeButton38Click() {
    SelectShuLayer(nullptr);
    SavePictureAs(ImgView_EditShu);
}

// ---- wallpaper ----

void TfrmBasicMainForm_Action::TeBtn_WallPaperClick() {
    BusyCursor busy;
    AtExit white{[this] { ClearToWhite(ImgView_Main_Edit_Img); }};
    RegistryStore reg(QStringLiteral("HKEY_CURRENT_USER"));
    const bool keyOpen = reg.openKey(QStringLiteral("Control Panel\\DeskTop"), false);
    if (keyOpen) {
        reg.writeString(QStringLiteral("TileWallPaper"), QStringLiteral("0"));
        reg.writeString(QStringLiteral("WallPaperStyle"), QStringLiteral("2"));
    }
    FlattenViewToFile(ImgView_Main_Edit_Img);
    // Never "temp.bmp": the next flatten would change the desktop's picture under it.
    QString file;
    try {
        file = WriteWallpaperFile(FKept.desktop + QString::fromLatin1(files::WallpaperFolder),
                                  ImgView_Main_Edit_Img->bitmap());
    } catch (const Error& e) {
        MessageBox::notice(this, QStringLiteral("设置墙纸失败：") + QString::fromStdString(e.what()));
        return;
    }
    // A file the desktop did not take is of no use to anyone, and it is a full-screen picture.
    bool taken = false;
    AtExit dropUntaken{[&] {
        if (!taken) QFile::remove(file);
    }};
    std::unique_ptr<WallpaperSetter> own;
    WallpaperSetter* setter = FWallpaperSetter.get();
    if (!setter) {
        own = std::make_unique<DesktopWallpaperSetter>(
            Runner(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
        setter = own.get();
    }
    QString error;
    const WallpaperSetter::Result result = setter->setWallpaper(file, &error);
    if (result == WallpaperSetter::Result::NotSet) {
        MessageBox::notice(this, QStringLiteral("设置墙纸失败：") + error);
        return;
    }
    // Once the desktop points at the file it stays, also when a later step failed.
    taken = true;
    // Recorded once shown, so the record never names a removed file.
    if (keyOpen) reg.writeString(QStringLiteral("WallPaper"), file);
    if (result == WallpaperSetter::Result::Partly) {
        // A setting left undone (a second monitor, the dark variant) may still show an older
        // file, so the older ones stay too.
        MessageBox::notice(this, QStringLiteral("墙纸已换成 %1，但设置没有全部完成：")
                                         .arg(QDir::toNativeSeparators(file)) +
                                     error);
        return;
    }
    RemoveOlderWallpaperFiles(file);
}

ProcessRunner* TfrmBasicMainForm_Action::Runner() {
    if (!FProcessRunner) FProcessRunner = std::make_unique<QProcessRunner>();
    return FProcessRunner.get();
}

// ---- full screen ----

void TfrmBasicMainForm_Action::TeBtn_FullScreenClick() {
    EnterFullScreen(ImgView_Main_Edit_Img, kHengFullScreenScale);
}

void TfrmBasicMainForm_Action::TeButton37Click() {
    EnterFullScreen(ImgView_EditShu, kShuFullScreenScale);
}

void TfrmBasicMainForm_Action::EnterFullScreen(ImageView* view, double scale) {
    MessageBox::notice(this, QStringLiteral("按ESC键返回！！！"));
    BusyCursor busy;
    FlattenViewToFile(view);
    SetFullScreenPaintStage();
    FFullScreenScale = scale;
    // The window covers the screen itself: without a window manager nothing else would.
    const QScreen* s = screen();
    FrmFullScreen->setGeometry(QRect(s ? s->geometry().topLeft() : QPoint(), ScreenInfo::size()));
    ShowFullScreen(view->canvasSize().width(), view->canvasSize().height(),
                   Scratch(files::TempBmp));
    FrmFullScreen->show();
    FrmFullScreen->raise();
    FrmFullScreen->activateWindow();
}

void TfrmBasicMainForm_Action::ShowFullScreen(int width, int height, const QString& fileName) {
    ImgView_EditFullScreen->clearLayers();
    ImgView_EditFullScreen->setScale(
        FullScreenScale(QSize(width, height), ScreenInfo::size(), FFullScreenScale));
    ImgView_EditFullScreen->setCanvasSize(width, height, 0xFFFFFFFF);
    AddFullScreenLayer(width, height, fileName);
}

void TfrmBasicMainForm_Action::AddFullScreenLayer(int width, int height, const QString& fileName) {
    auto* layer = ImgView_EditFullScreen->addLayer<BitmapLayer>();
    try {
        layer->setBitmap(ReadPictureFile(NativePath(fileName)));
        layer->setDrawMode(BitmapLayer::DrawMode::Blend);
        layer->setLocation(QRectF(0, 0, width, height));
        layer->setSmooth(true);
        layer->setScaled(true);
    } catch (...) {
        ImgView_EditFullScreen->removeLayer(layer);
        throw;
    }
}

void TfrmBasicMainForm_Action::SetFullScreenPaintStage() {
    ImgView_EditFullScreen->setFirstStageCustom(true);
}

void TfrmBasicMainForm_Action::ImgView_EditFullScreenPaintStage(ImageView*, QImage& buffer, int) {
    PaintFullScreenBackground(buffer);
}

void TfrmBasicMainForm_Action::PaintFullScreenBackground(QImage& buffer) {
    buffer.fill(0xFF000000u);
}

// ---- keys ----

void TfrmBasicMainForm_Action::FormKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        TeBtn_DTT_EndClick();
    } else if (key == Qt::Key_Escape) {
        FrmFullScreen->hide();
        ClearToWhite(ImgView_Main_Edit_Img);
        ClearToWhite(ImgView_EditShu);
    }
}

bool TfrmBasicMainForm_Action::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: read Enter and Esc once per press, where it first arrives (it travels up
    // the parents afterwards), for this window and the full-screen view; pass them on, except
    // an Enter that ended the capture.
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool first = w && (w == focus || (!focus && w->isWindow()));
        if (first && (w->window() == this || w->window() == FrmFullScreen)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                const bool capturing = FCameraOn;
                Guarded(this, [&] { FormKeyDown(key); });
                // An Enter that ended the capture is spent: the focused control (a check box,
                // the text box) does not act on it as well.
                if (capturing && !FCameraOn && key != Qt::Key_Escape) return true;
            }
        }
    }
    return TfrmBasicMainForm_DB::eventFilter(watched, event);
}

}  // namespace mv
