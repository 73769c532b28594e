// The print program's window in a private working folder, with a fake printer and pictures
// made by the test.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "core/bitmap.h"
#include "core/codec.h"
#include "core/errors.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "printer/printermain.h"
#include "platform/screeninfo.h"

namespace mv::testing {

// Records what a job draws on a page of its own size.
class FakePrinter : public PrinterDevice {
  public:
    struct Model {
        QString name;
        int dpi;
        QSize page;
    };
    // Both models are A4 sheets in device pixels at their own dpi. "PDF" is the default name, but
    // `current` stays empty until something sets it.
    std::vector<Model> printers = {{"Office", 600, {4960, 7016}}, {"PDF", 1200, {9921, 14031}}};
    QString defaultName = "PDF";
    // While `current` names none of `printers`, `model()` is null. Then `resolution()` gives 72
    // and `pageSize()` gives an empty size.
    QString current;
    int jobs = 0;
    QStringList titles;
    bool failBegin = false;
    bool failDraw = false;  // drawTile throws
    int aborts = 0;
    QImage paper;  // the last job's page, downscaled by paperDivisor
    int paperDivisor = 8;
    // The longest side, in device pixels, of any tile drawn in any job so far.
    int largestTile = 0;
    int dialogs = 0;
    QString dialogChooses;  // the printer the dialog picks
    bool dialogLandscape = false, landscape = false;
    int dialogCopies = 1, copies = 1;
    bool grey = false;  // Grayscale chosen
    // Holds one entry per job that got past `failBegin`.
    std::vector<PrintSettings> jobSettings;  // each job's, as it began

    QStringList printerNames() const override {
        QStringList names;
        for (const Model& m : printers) names << m.name;
        return names;
    }
    QString defaultPrinterName() const override { return defaultName; }
    QString currentPrinter() const override { return current; }
    void setCurrentPrinter(const QString& name) override { current = name; }
    const Model* model() const {
        for (const Model& m : printers)
            if (m.name == current) return &m;
        return nullptr;
    }
    PrintSettings settings() const override {
        PrintSettings s;
        s.printer = current;
        s.landscape = landscape;
        s.copies = copies;
        s.grey = grey;
        return s;
    }
    void applySettings(const PrintSettings& s) override {
        current = s.printer;
        landscape = s.landscape;
        copies = s.copies;
        grey = s.grey;
    }
    // With no matching model, 72 dpi is reported, not an error.
    int resolution() const override { return model() ? model()->dpi : 72; }
    // Landscape only swaps the sides: "Office" turned is 7016 x 4960.
    QSize pageSize() const override {
        const QSize page = model() ? model()->page : QSize();
        return landscape ? page.transposed() : page;
    }
    // The `failBegin` check throws before anything is recorded, so `titles` and `jobSettings`
    // count only begun jobs. The paper is the page divided by `paperDivisor`: "Office" portrait at
    // 8 gives 620 x 877.
    void beginJob(const QString& title) override {
        if (failBegin) throw Error(("打印机“" + current + "”无法开始打印").toStdString());
        titles << title;
        jobSettings.push_back(settings());
        paper = QImage(pageSize() / paperDivisor, QImage::Format_RGB32);
        paper.fill(Qt::black);  // anything not drawn stays black
        painter_ = std::make_unique<QPainter>(&paper);
    }
    // Needs a `beginJob` first, because `painter_` only exists between `beginJob` and `endJob` or
    // `abortJob`. Position and size are both scaled: an 800-pixel tile at (1600, 0) lands as 100
    // pixels at (200, 0) on `paper`.
    void drawTile(const QImage& tile, QPoint at) override {
        if (failDraw) throw Error("the printer ran out of memory");
        largestTile = std::max({largestTile, tile.width(), tile.height()});
        painter_->drawImage(QRectF(QPointF(at) / paperDivisor, QSizeF(tile.size()) / paperDivisor),
                            tile);
    }
    // Dropping the painter ends painting, so `paper` can be read afterwards. The empty string
    // returned goes back to the caller of `endJob`.
    QString endJob() override {
        painter_.reset();
        ++jobs;
        return {};
    }
    // Aborted jobs keep what was drawn on `paper` and are counted apart from `jobs`.
    void abortJob() override {
        painter_.reset();
        ++aborts;
    }
    // Always reports the dialog as accepted. An empty `dialogChooses` keeps the current printer,
    // but orientation and copies are always replaced; `grey` is left alone.
    bool setupDialog(QWidget*) override {
        ++dialogs;
        if (!dialogChooses.isEmpty()) current = dialogChooses;
        landscape = dialogLandscape;
        copies = dialogCopies;
        return true;
    }

  private:
    std::unique_ptr<QPainter> painter_;
};

// A solid picture of one colour, `w` by `h`, written through the program's own codec.
inline void WriteJpeg(const QString& path, int w, int h, uint32_t rgb) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, rgb);
    WriteJpegFile(QFile::encodeName(path).toStdString(), bmp);
}

inline void WriteBmp(const QString& path, int w, int h, uint32_t rgb) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, rgb);
    WriteBmp24File(QFile::encodeName(path).toStdString(), bmp);
}

// A press, move or release at a canvas point with modifiers (QTest cannot move with keys).
inline void SendMouse(ImageView* view, QEvent::Type type, QPointF canvasPos,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF wp = view->canvasToWidget(canvasPos);
    // A release reports no button held. A move carries the button only in the held set, with
    // `NoButton` as the event's own button.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, wp, view->viewport()->mapToGlobal(wp),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, mods);
    QApplication::sendEvent(view->viewport(), &event);
}

class TestForm : public TFrmPrinterMain {
  public:
    TestForm(PrinterDevice* printer, QStringList args, QString programDir,
             QString startFolder = {})
        : TFrmPrinterMain(printer, std::move(args), std::move(startFolder)),
          programDir_(std::move(programDir)) {}
    // The program looks for its own files in the test's working folder.
    QString ProgramFolder() const override { return programDir_; }

  private:
    QString programDir_;
};

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        previousDir_ = QDir::currentPath();
        // The working folder must be current before the relative "Skin" and "sample" paths below
        // are written.
        QDir::setCurrent(work_.path());
        qputenv("XDG_CONFIG_HOME", (work_.path() + "/config").toUtf8());
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", work_.path().toUtf8());
        const QString master = QStringLiteral(DEMO_MASTER);
        // The skin is copied only when the demo tree has one; otherwise the program starts without
        // it.
        if (QFile::exists(master + "/Skin/Skin.vlix")) {
            QDir().mkpath("Skin");
            QFile::copy(master + "/Skin/Skin.vlix", "Skin/Skin.vlix");
        }
        QDir().mkpath("sample");
        WriteJpeg("sample/sample01.jpg", 400, 300, 0x3366CC);
        WriteJpeg("sample/sample02.jpg", 300, 400, 0xCC6633);
        ScreenInfo::setOverride(QSize(1024, 768));
        // Every message box is recorded in `messages_` and answered OK at once, so none waits for
        // a user.
        MessageBox::setHook([this](MessageBox::Kind, const QString& text) {
            messages_ << text;
            return MessageBox::kOk;
        });
    }

    void TearDown() override {
        // The window goes first, while the hook, screen size and folders it may use on closing are
        // still the test's.
        form_.reset();
        MessageBox::setHook(nullptr);
        ScreenInfo::setOverride(QSize());
        QDir::setCurrent(previousDir_);
        qputenv("TMPDIR", previousTmp_);
    }

    QString Path(const QString& name) const { return work_.path() + "/" + name; }

    // Replaces any earlier list of that name.
    void WriteList(const QByteArray& bytes, const QString& name = "OpenList.txt") {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Shown before the start-up, as the program does, so pictures centre on the real view.
    TestForm& Start(QStringList args = {}, PrinterDevice* printer = nullptr) {
        // The fake printer is used when none is given. The program folder ends in "/", so names
        // can be appended to it directly.
        form_ = std::make_unique<TestForm>(printer ? printer : &printer_, std::move(args),
                                           work_.path() + "/");
        form_->show();
        form_->FormCreate();
        return *form_;
    }

    // The canvas point at the centre of the page view's visible area.
    QPointF ViewCentre() const {
        // The centre is (left + right + 1) / 2: a viewport 0..799 wide gives 400. The canvas point
        // is floored to whole units.
        const QRect r = form_->ImgView->viewport()->rect();
        const QPointF p = form_->ImgView->widgetToCanvas(
            QPointF((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2));
        return QPointF(std::floor(p.x()), std::floor(p.y()));
    }

    QTemporaryDir work_;
    QString previousDir_;
    QByteArray previousTmp_;
    QStringList messages_;
    // Declared before `form_`, so the window, which holds a pointer to this printer, is destroyed
    // first.
    FakePrinter printer_;
    std::unique_ptr<TestForm> form_;
};

}  // namespace mv::testing
