// Real printing: the system printer draws the page into a PDF and either writes it to the
// chosen file ("Print to File (PDF)") or hands it to the private cupsd's PDF printer; the
// results are checked with pdfinfo and pdftoppm, and what reached a job with the scheduler's
// own job attributes. Without that cupsd the CUPS cases skip and say why.
#include <cups/cups.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTimer>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QThread>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <functional>

#include "printer/printmap.h"
#include "cupsclient.h"
#include "printerfixture.h"
#include "tests/platform/englishtexts.h"

namespace mv::testing {
namespace {

QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QString SkipReason() {
    QFile f(QStringLiteral(CUPS_DIR) + "/skip");
    if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll()).trimmed();
    if (!QFile::exists(QStringLiteral(CUPS_DIR) + "/socket")) return "the private cupsd fixture did not run";
    return {};
}

// Also stops a test before it changes the queues of a scheduler that is not the fixture's.
#define SKIP_WITHOUT_CUPSD()                                                   \
    do {                                                                       \
        const QString reason = SkipReason();                                   \
        if (!reason.isEmpty()) GTEST_SKIP() << "CUPS printing: " << reason.toStdString(); \
        ASSERT_TRUE(OnFixtureScheduler()) << "not the fixture's scheduler: " << cupsServer(); \
    } while (false)

// Jobs the queue has not finished.
QString PendingJobs() { return RunTool("lpstat", {"-o"}).trimmed(); }

// Jobs of our cupsd, finished or not, one line each.
QStringList AllJobs() { return RunTool("lpstat", {"-W", "all", "-o"}).split('\n', Qt::SkipEmptyParts); }

// Runs a shell line against our cupsd; true when it succeeded.
bool Shell(const QString& line) {
    int code = 0;
    const QString out = RunTool("sh", {"-c", line}, &code);
    EXPECT_EQ(code, 0) << line.toStdString() << ": " << out.toStdString();
    return code == 0;
}

// Adds a queue on the PDF printer.
QString AddQueue(const QString& name) {
    return "lpadmin -p " + name + " -v cups-pdf:/ -E -P " CUPS_DIR "/PDF.ppd";
}

// Adds the fixture's queue that offers two-sided printing and a grey colour model.
QString AddTwoSided() { return "lpadmin -p TwoSided -v cups-pdf:/ -E -P " CUPS_DIR "/TwoSided.ppd"; }

// The page size pdfinfo reads from a PDF, in points.
QSizeF PdfPageSize(const QString& info) {
    const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The print dialog reads and watches the home folder: it gets the test's own.
class OwnHome {
  public:
    explicit OwnHome(const QString& home) : old_(qgetenv("HOME")) { qputenv("HOME", home.toUtf8()); }
    ~OwnHome() { qputenv("HOME", old_); }

  private:
    QByteArray old_;
};

// Plays the user in the next print dialog, from inside its own event loop: act sees the
// dialog as it opened, may change it, and says whether to press OK (true) or Cancel.
void AnswerPrintDialog(std::function<bool(QPrintDialog&)> act) {
    QTimer::singleShot(0, qApp, [act] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog is open";
            return;
        }
        const bool ok = act(*dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (buttons) buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the print dialog stayed open";
            dialog->reject();
        }
    });
}

// The newest job the scheduler knows, done or not; 0 for none.
int LastJob() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < count; ++i) last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

// What reached the job: its attributes as the scheduler keeps them, values as IPP text
// ("standard,none" for two).
QMap<QString, QString> JobAttributes(int job) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QMap<QString, QString> attributes;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a)) continue;
        char value[4096];
        ippAttributeString(a, value, sizeof value);
        attributes[QString::fromUtf8(ippGetName(a))] = QString::fromUtf8(value);
    }
    ippDelete(response);
    return attributes;
}

// Expects every name=value of want among the job's attributes.
void ExpectJobCarries(int job, const QMap<QString, QString>& want, const QString& label) {
    const QMap<QString, QString> have = JobAttributes(job);
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_EQ(have.value(it.key(), "(missing)").toStdString(), it.value().toStdString())
            << label.toStdString() << ", job " << job << ": " << it.key().toStdString();
}

// Picks the entry with that caption in the dialog's combo box of that name, or in the first
// combo box that offers it when name is empty.
void Pick(QWidget& dialog, const char* name, const QString& caption) {
    for (QComboBox* box : dialog.findChildren<QComboBox*>(name ? QString::fromLatin1(name) : QString())) {
        const int i = box->findText(caption);
        if (i < 0) continue;
        box->setCurrentIndex(i);
        return;
    }
    QStringList offered;
    for (QComboBox* box : dialog.findChildren<QComboBox*>(name ? QString::fromLatin1(name) : QString()))
        for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
    ADD_FAILURE() << "no choice " << caption.toStdString() << " in the print dialog, only "
                  << offered.join(" | ").toStdString();
}

// Qt's own caption of a choice, as the dialog shows it in the user's language.
QString QtCaption(const char* context, const char* caption) {
    return QCoreApplication::translate(context, caption);
}

// In "Properties": "Job Options" → "Hold Indefinitely", so the job waits to be read.
void HoldJob(QDialog& properties) {
    Pick(properties, "jobHoldComboBox", QtCaption("QCupsJobWidget", "Hold Indefinitely"));
}

constexpr uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};

bool Near(QRgb c, uint32_t want) {
    return std::abs(qRed(c) - int(want >> 16)) < 40 && std::abs(qGreen(c) - int((want >> 8) & 255)) < 40 &&
           std::abs(qBlue(c) - int(want & 255)) < 40;
}

// Passes on everything to the system printer, but its drawing fails after a few tiles.
class FailingDraw : public PrinterDevice {
  public:
    explicit FailingDraw(PrinterDevice& inner) : inner_(inner) {}
    QStringList printerNames() const override { return inner_.printerNames(); }
    QString defaultPrinterName() const override { return inner_.defaultPrinterName(); }
    QString currentPrinter() const override { return inner_.currentPrinter(); }
    void setCurrentPrinter(const QString& name) override { inner_.setCurrentPrinter(name); }
    PrintSettings settings() const override { return inner_.settings(); }
    void applySettings(const PrintSettings& s) override { inner_.applySettings(s); }
    int resolution() const override { return inner_.resolution(); }
    QSize pageSize() const override { return inner_.pageSize(); }
    void beginJob(const QString& title) override { inner_.beginJob(title); }
    void drawTile(const QImage& tile, QPoint at) override {
        if (++tiles_ > 3) throw Error("the printer ran out of memory");
        inner_.drawTile(tile, at);
    }
    QString endJob() override { return inner_.endJob(); }
    void abortJob() override { inner_.abortJob(); }
    bool setupDialog(QWidget* parent) override { return inner_.setupDialog(parent); }

  private:
    PrinterDevice& inner_;
    int tiles_ = 0;
};

class CupsPrintTest : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        device_ = CreateSystemPrinter();
    }
    // A case of a table starts as the program does: a new window on a new printer object,
    // which reads the printers' saved options again.
    TFrmPrinterMain& LayoutAfresh() {
        messages_.clear();
        form_.reset();
        device_ = CreateSystemPrinter();
        return Layout(device_.get());
    }
    // Four pictures in the page's quarters, the yellow one reaching its bottom-right corner,
    // and a hidden magenta one in the middle.
    TFrmPrinterMain& Layout(PrinterDevice* device) {
        QByteArray list = "Skin=0\r\nTemp=0\r\n";
        for (int i = 0; i < 5; ++i) {
            WriteBmp(Path(QString("p%1.bmp").arg(i)), 40, 30, kColours[i]);
            list += QString("p%1.bmp\r\n").arg(i).toUtf8();
        }
        WriteList(list);
        TFrmPrinterMain& f = Start({"OpenList.txt"}, device);
        const QRectF rects[] = {{200, 200, 1000, 800}, {2700, 200, 1000, 800}, {200, 1800, 1000, 800},
                                {2700, 1800, 1275, 1087}, {1500, 1000, 900, 800}};
        for (int i = 0; i < 5; ++i) f.Pictures()[i].layer->setLocation(rects[i]);
        f.TeList_Map->setCurrentRow(4);
        f.TeList_MapClick();
        f.TeChkBox_Show->click();  // magenta hidden
        f.FrmPrintMap->show();
        return f;
    }

    // The PDF that cups-pdf wrote for the last job of our cupsd, once the queue is done.
    QString PrintedPdf(const QString& queue = "PDF") {
        for (int i = 0; i < 600 && !PendingJobs().isEmpty(); ++i) QThread::msleep(100);
        EXPECT_TRUE(PendingJobs().isEmpty());
        const QString done = RunTool("lpstat", {"-W", "completed", "-o"});
        int last = 0;
        for (const QRegularExpressionMatch& m :
             QRegularExpression("^" + queue + "-(\\d+) ", QRegularExpression::MultilineOption).globalMatch(done))
            last = std::max(last, m.captured(1).toInt());
        // cups-pdf writes into the home of the job's user, whatever HOME says.
        const QString pdf = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) +
                            QString("/PDF/MirvaneV2.0Tavoset-job_%1.pdf").arg(last);
        if (!QFile::exists(pdf)) {
            ADD_FAILURE() << pdf.toStdString() << " was not written; jobs done:\n" << done.toStdString();
            return {};
        }
        printed_ << pdf;
        return pdf;
    }

    // The jobs our cupsd got since before, once they are done; what cups-pdf wrote for them
    // (in the home folder of the job's user) goes with the test.
    QStringList NewJobs(const QStringList& before) {
        for (int i = 0; i < 600 && !PendingJobs().isEmpty(); ++i) QThread::msleep(100);
        QStringList added = AllJobs();
        for (const QString& line : before) added.removeAll(line);
        for (const QString& line : added)
            printed_ << QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) + "/PDF/MirvaneV2.0Tavoset-job_" +
                            line.section(' ', 0, 0).section('-', -1) + ".pdf";
        return added;
    }

    // pdfinfo of a PDF of that many pages titled with the job title; its page size.
    QString Info(const QString& pdf, int pages = 1) {
        int code = 0;
        const QString info = RunTool("pdfinfo", {pdf}, &code);
        EXPECT_EQ(code, 0) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+\\(?MirvaneV2\\.0Tavoset\\)?\\n")))
            << info.toStdString();
        return QRegularExpression("Page size:\\s+(\\d+)(\\.\\d+)? x (\\d+)").match(info).captured(0);
    }

    // The page at 20 dpi, enough to find the pictures.
    QImage Raster(const QString& pdf) {
        int code = 0;
        RunTool("pdftoppm", {"-r", "20", "-singlefile", pdf, Path("page")}, &code);
        EXPECT_EQ(code, 0);
        return QImage(Path("page.ppm"));
    }

    // Checks the layout on a sheet, with sheet(cx, cy) the sheet point (0..1 of its width and
    // height) of a canvas point.
    void ExpectLayout(const QImage& raster, const std::function<QPointF(double, double)>& sheet) {
        ASSERT_FALSE(raster.isNull());
        auto At = [&](double cx, double cy) {
            const QPointF p = sheet(cx, cy);
            return raster.pixel(std::clamp(int(p.x() * raster.width()), 0, raster.width() - 1),
                                std::clamp(int(p.y() * raster.height()), 0, raster.height() - 1));
        };
        const QPointF centres[] = {{700, 600}, {3200, 600}, {700, 2200}, {3300, 2300}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(At(centres[i].x(), centres[i].y()), kColours[i]))
                << i << ": " << std::hex << At(centres[i].x(), centres[i].y());
        EXPECT_TRUE(Near(At(1950, 1400), 0xFFFFFF)) << "the hidden picture was printed";
        EXPECT_TRUE(Near(At(3960, 2875), 0xFFFF00)) << "the canvas' corner is not where it belongs";
        int magenta = 0;
        for (int y = 0; y < raster.height(); ++y)
            for (int x = 0; x < raster.width(); ++x) magenta += Near(raster.pixel(x, y), 0xFF00FF);
        EXPECT_EQ(magenta, 0);
    }

    // The sheet point of a canvas point for a page of the device's size centred on A4 paper;
    // turned: the landscape page lies turned a quarter counter-clockwise on a portrait sheet,
    // as cups-pdf writes it.
    std::function<QPointF(double, double)> OnA4(bool landscape, bool turned) const {
        const QSize page = device_->pageSize();
        QSizeF paper = QPageSize(QPageSize::A4).sizePixels(device_->resolution());
        if (landscape) paper.transpose();
        const IntRect dest = FitToPage({0, 0, 3975, 2887}, {0, 0, page.width(), page.height()});
        return [=](double cx, double cy) {
            const double k = dest.width() / 3975.0;
            const double x = (paper.width() - page.width()) / 2 + dest.left + cx * k;
            const double y = (paper.height() - page.height()) / 2 + dest.top + cy * k;
            if (turned) return QPointF(y / paper.height(), (paper.width() - x) / paper.width());
            return QPointF(x / paper.width(), y / paper.height());
        };
    }

    // "打印机设置..." with the system printer's own dialog, as the user goes through it: pick
    // the printer, set its "Properties" (accepted with OK), then the choices under
    // "Options >>", and press Print.
    void ChooseInDialog(TFrmPrinterMain& f, const QString& printer,
                        const std::function<void(QDialog&)>& properties,
                        const std::function<void(QPrintDialog&)>& options = nullptr) {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            Pick(*dialog, "printers", printer);
            QTimer::singleShot(0, [&] {
                auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!page || page == dialog) return;
                properties(*page);
                page->accept();
            });
            dialog->findChild<QPushButton*>("properties")->click();
            if (options) options(*dialog);
            chosen = true;
            dialog->accept();
        });
        f.FrmPrintMap->TeButton1->click();
        ASSERT_TRUE(chosen) << "the print dialog did not open";
    }

    // The instance PDF/two with its own saved options, made with lpoptions into the
    // fixture's client folder; default: also the user's default printer.
    void MakeInstance(bool isDefault) {
        ASSERT_TRUE(qgetenv("HOME").startsWith(CUPS_DIR)) << "lpoptions would write outside the test";
        ASSERT_TRUE(QDir().mkpath(CUPS_DIR "/home") && QDir().mkpath(CUPS_DIR "/client"));
        int code = 0;
        RunTool("lpoptions", {"-p", "PDF/two", "-o", "job-priority=33", "-o", "PDFVer=1.4"}, &code);
        ASSERT_EQ(code, 0);
        if (isDefault) {
            RunTool("lpoptions", {"-d", "PDF/two"}, &code);
            ASSERT_EQ(code, 0);
        }
        madeInstance_ = true;
        EXPECT_TRUE(QFile::exists(CUPS_DIR "/home/.cups/lpoptions") || QFile::exists(CUPS_DIR "/client/lpoptions"))
            << "lpoptions wrote outside the test's folders";
        // libcups in this process reads what lpoptions wrote.
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "PDF", "two");
        ASSERT_NE(dest, nullptr);
        EXPECT_STREQ(cupsGetOption("job-priority", dest->num_options, dest->options), "33");
        cupsFreeDests(1, dest);
    }

    void TearDown() override {
        // Held jobs go, so the queue is empty for the next test.
        for (int job : held_) cupsCancelJob2(CUPS_HTTP_DEFAULT, "PDF", job, 1);
        if (madeInstance_) {
            QFile::remove(CUPS_DIR "/home/.cups/lpoptions");
            QFile::remove(CUPS_DIR "/client/lpoptions");
        }
        for (const QString& file : printed_) QFile::remove(file);
        PrinterTest::TearDown();
    }

    std::unique_ptr<PrinterDevice> device_;
    QStringList printed_;
    QList<int> held_;
    bool madeInstance_ = false;
};

TEST_F(CupsPrintTest, OneA4PageWithThePicturesWhereTheLayoutPutsThem) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    ASSERT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：PDF");
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    const QString pdf = PrintedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(Info(pdf).contains(QRegularExpression("595 x 84[12]"))) << Info(pdf).toStdString();
    ExpectLayout(Raster(pdf), OnA4(false, false));
    // The canvas is landscape on portrait paper: white above it.
    const QImage raster = Raster(pdf);
    EXPECT_TRUE(Near(raster.pixel(raster.width() / 2, 3), 0xFFFFFF));
}

// What the print dialog settles (landscape, two copies) goes to CUPS with the job and stays
// for the jobs after it.
TEST_F(CupsPrintTest, LandscapeAndCopiesGoWithTheJob) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    PrintSettings chosen = device_->settings();
    chosen.landscape = true;
    chosen.copies = 2;
    device_->applySettings(chosen);
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(device_->settings(), chosen);
    const QString pdf = PrintedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    // cups-pdf always writes an A4 sheet: the landscape page lies turned on it, the height
    // fitted, so the layout reaches the sheet's ends. The two copies are collated, as the
    // dialog offers by default: both are in the file.
    EXPECT_TRUE(Info(pdf, 2).contains(QRegularExpression("595 x 84[12]"))) << Info(pdf, 2).toStdString();
    ExpectLayout(Raster(pdf), OnA4(true, true));
    QFile log(QStringLiteral(CUPS_DIR) + "/log/page_log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).trimmed().split('\n');
    EXPECT_TRUE(lines.last().contains(QRegularExpression(" total 2 .* MirvaneV2\\.0Tavoset A4 ")))
        << lines.last().toStdString();
}

// Refused jobs: the message names the printer and the print system's reason, and no job
// waits in the queue.
TEST_F(CupsPrintTest, RefusedJobsAreReportedAndLeaveNothing) {
    SKIP_WITHOUT_CUPSD();

    const struct {
        QString program;
        QStringList args, restore;
        QString reason;  // the print system's
    } cases[] = {
        {"cupsreject", {"PDF"}, {"cupsaccept", "PDF"}, "not accepting jobs"},
        {"lpadmin", {"-x", "PDF"}, {"sh", "-c", AddQueue("PDF") + " && lpadmin -d PDF"},
         "does not exist"},
    };
    for (const auto& c : cases) {
        messages_.clear();
        TFrmPrinterMain& f = Layout(device_.get());
        int code = 0;
        RunTool(c.program, c.args, &code);
        ASSERT_EQ(code, 0) << c.program.toStdString();
        struct Restore {
            const QStringList& command;
            ~Restore() {
                int code = 0;
                RunTool(command[0], command.mid(1), &code);
                EXPECT_EQ(code, 0) << "could not put the PDF printer back";
            }
        } restore{c.restore};
        const QString jobs = RunTool("lpstat", {"-W", "all", "-o"});
        f.FrmPrintMap->TeBtn_PrintOk->click();
        ASSERT_EQ(messages_.size(), 1) << c.program.toStdString();
        EXPECT_TRUE(messages_[0].startsWith("打印机“PDF”拒绝了打印：")) << messages_[0].toStdString();
        EXPECT_TRUE(messages_[0].contains(c.reason)) << messages_[0].toStdString();
        EXPECT_TRUE(PendingJobs().isEmpty()) << PendingJobs().toStdString();
        EXPECT_EQ(RunTool("lpstat", {"-W", "all", "-o"}), jobs);
        EXPECT_TRUE(QDir(work_.path()).entryList({"MirvanePrint-*"}).isEmpty()) << "temporary PDF left";
        form_.reset();
    }
}

// A stopped queue takes the job and holds it: the user is told it waits.
TEST_F(CupsPrintTest, AStoppedQueueSaysTheJobWaits) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    int code = 0;
    RunTool("cupsdisable", {"PDF"}, &code);
    ASSERT_EQ(code, 0);
    struct Restore {
        ~Restore() {
            int code = 0;
            RunTool("cancel", {"-a", "PDF"}, &code);
            RunTool("cupsenable", {"PDF"}, &code);
            EXPECT_EQ(code, 0) << "could not start the PDF printer again";
        }
    } restore;
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("打印机“PDF”已停止，打印任务在队列中等待")) << messages_[0].toStdString();
    EXPECT_TRUE(PendingJobs().contains("PDF-")) << "the job is not waiting";
}

// Drawing fails half way: the message, and nothing reaches the print system.
TEST_F(CupsPrintTest, HalfDrawnPageReachesNothing) {
    SKIP_WITHOUT_CUPSD();
    FailingDraw failing(*device_);
    const QString jobs = RunTool("lpstat", {"-W", "all", "-o"});
    TFrmPrinterMain& f = Layout(&failing);
    f.FrmPrintMap->TeBtn_PrintOk->click();
    EXPECT_EQ(messages_, QStringList({"the printer ran out of memory"}));
    EXPECT_TRUE(PendingJobs().isEmpty()) << PendingJobs().toStdString();
    EXPECT_EQ(RunTool("lpstat", {"-W", "all", "-o"}), jobs);
    EXPECT_TRUE(QDir(work_.path()).entryList({"MirvanePrint-*"}).isEmpty()) << "temporary PDF left";
}

// "Print to File (PDF)": the chosen file gets the page, in the chosen orientation; Qt's
// fallback to a PDF when the printer is not valid stays refused. Needs no cupsd.
TEST_F(CupsPrintTest, PrintToFileWritesThePage) {
    TFrmPrinterMain& f = Layout(device_.get());
    f.FHasPrinter = true;  // also on a machine without printers: the file needs none
    PrintSettings chosen = device_->settings();
    chosen.printer.clear();
    chosen.outputFile = Path("out.pdf");
    chosen.landscape = true;
    device_->applySettings(chosen);
    f.ShowPrinterStatus();
    EXPECT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：" + Path("out.pdf"));
    EXPECT_EQ(f.TeSatBar_Panel2->text(), QString("打印分辨率为：%1dpi").arg(device_->resolution()));
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_TRUE(QFile::exists(Path("out.pdf")));
    EXPECT_TRUE(Info(Path("out.pdf")).contains(QRegularExpression("84[12] x 595"))) << Info(Path("out.pdf")).toStdString();
    ExpectLayout(Raster(Path("out.pdf")), OnA4(true, false));
    EXPECT_TRUE(QDir(work_.path()).entryList({"MirvanePrint-*"}).isEmpty()) << "temporary PDF left";

    // A printer that does not exist, and none at all (where Qt would write a PDF with no file).
    const struct {
        QString printer, message;
    } refused[] = {{"NoSuchPrinter", "打印机“NoSuchPrinter”无法开始打印"}, {"", "没有发现能够使用的打印机"}};
    for (const auto& r : refused) {
        messages_.clear();
        chosen.outputFile.clear();
        chosen.printer = r.printer;
        device_->applySettings(chosen);
        f.FrmPrintMap->TeBtn_PrintOk->click();
        EXPECT_EQ(messages_, QStringList({r.message}));
    }
    EXPECT_EQ(QDir(work_.path()).entryList({"*.pdf"}), QStringList({"out.pdf"}));
}

// Cancel in the setup changes nothing, also when the dialog opened while the printer was
// gone (Qt then falls back to a PDF with no file, or to the first other queue): once the
// queue is back under its name it prints with the options chosen before, and the status
// names it all along.
TEST_F(CupsPrintTest, ACancelledSetupKeepsAPrinterThatWasGone) {
    SKIP_WITHOUT_CUPSD();
    OwnHome home(work_.path());
    for (const QString other : {"", "Spare"}) {
        SCOPED_TRACE(other.toStdString());
        messages_.clear();
        TFrmPrinterMain& f = Layout(device_.get());
        PrintSettings chosen = device_->settings();
        chosen.cupsOptions = QStringList{"job-priority", "70", "PDFVer", "1.5"};
        device_->applySettings(chosen);
        if (!other.isEmpty()) {
            ASSERT_TRUE(Shell(AddQueue(other)));
        }
        ASSERT_TRUE(Shell("lpadmin -x PDF"));
        struct Restore {
            QString other;
            ~Restore() {
                Shell("lpstat -p PDF >/dev/null 2>&1 || " + AddQueue("PDF") + "; lpadmin -d PDF");
                if (!other.isEmpty()) Shell("lpadmin -x " + other);
            }
        } restore{other};
        AnswerPrintDialog([](QPrintDialog&) { return false; });
        f.FrmPrintMap->TeButton1->click();
        EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(), "当前打印机为：PDF");
        EXPECT_EQ(device_->settings().cupsOptions.join(",").toStdString(),
                  chosen.cupsOptions.join(",").toStdString());
        ASSERT_TRUE(Shell(AddQueue("PDF")));
        const QStringList before = AllJobs();
        f.FrmPrintMap->TeBtn_PrintOk->click();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        const QStringList added = NewJobs(before);
        ASSERT_EQ(added.size(), 1) << added.join("\n").toStdString();
        EXPECT_TRUE(added[0].startsWith("PDF-")) << added[0].toStdString();
        ExpectJobCarries(added[0].section(' ', 0, 0).section('-', -1).toInt(),
                         {{"job-priority", "70"}, {"PDFVer", "1.5"}}, "after the cancelled setup");
        EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(), "当前打印机为：PDF");
        form_.reset();
    }
}

// "Print to File (PDF)" with a file: the setup reopens on the file printer and that file, and
// accepting it as shown or cancelling writes the file again; no job goes to a printer.
TEST_F(CupsPrintTest, TheSetupReopensOnAChosenFileAndKeepsIt) {
    SKIP_WITHOUT_CUPSD();  // the printer the jobs must not reach
    OwnHome home(work_.path());
    TFrmPrinterMain& f = Layout(device_.get());
    const QString file = Path("chosen.pdf");
    AnswerPrintDialog([&](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1);
        d.findChild<QLineEdit*>("filename")->setText(file);
        return true;
    });
    f.FrmPrintMap->TeButton1->click();
    const QStringList before = AllJobs();
    auto printsToTheFile = [&] {
        EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(), ("当前打印机为：" + file).toStdString());
        f.FrmPrintMap->TeBtn_PrintOk->click();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        EXPECT_TRUE(QFile::remove(file)) << "the chosen file was not written";
    };
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        printsToTheFile();
        QString shownPrinter, shownFile;
        AnswerPrintDialog([&](QPrintDialog& d) {
            shownPrinter = d.findChild<QComboBox*>("printers")->currentText();
            shownFile = d.findChild<QLineEdit*>("filename")->text();
            return accept;
        });
        f.FrmPrintMap->TeButton1->click();
        EXPECT_EQ(shownPrinter.toStdString(), QPrintDialog::tr("Print to File (PDF)").toStdString());
        EXPECT_EQ(shownFile.toStdString(), file.toStdString());
    }
    printsToTheFile();
    EXPECT_EQ(NewJobs(before).join("\n").toStdString(), "");
}

// What the user chooses in the print dialogs reaches the job, read back from the scheduler.
// Every case holds its job ("Hold Indefinitely") so it can be read before anything prints it.
TEST_F(CupsPrintTest, DialogChoicesReachTheJob) {
    SKIP_WITHOUT_CUPSD();
    MakeInstance(false);
    const struct Case {
        QString label, printer;
        std::function<void(QDialog&)> properties;
        std::function<void(QPrintDialog&)> options;
        QMap<QString, QString> want;
    } cases[] = {
        {"job options", "PDF",
         [](QDialog& d) {
             HoldJob(d);
             d.findChild<QSpinBox*>("jobPrioritySpinBox")->setValue(80);
             Pick(d, "startBannerPageCombo", QtCaption("QCupsJobWidget", "Standard"));
             d.findChild<QLineEdit*>("jobBillingLineEdit")->setText("Dept42");
         },
         nullptr,
         {{"job-hold-until", "indefinite"}, {"job-state", "pending-held"}, {"job-priority", "80"},
          {"job-sheets", "standard,none"}, {"job-billing", "Dept42"}}},
        {"pages per sheet", "PDF",
         [](QDialog& d) {
             HoldJob(d);
             Pick(d, "pagesPerSheetCombo", QtCaption("QPrintDialog", "2 (2x1)"));
             Pick(d, "pagesPerSheetLayoutCombo",
                  QtCaption("QPrintDialog", "Bottom to Top, Left to Right"));
         },
         nullptr, {{"number-up", "2"}, {"number-up-layout", "btlr"}}},
        {"the printer's own option", "PDF", [](QDialog& d) { HoldJob(d); Pick(d, nullptr, "1.5"); }, nullptr,
         {{"PDFVer", "1.5"}}},
        {"page set, copies not collated", "PDF", HoldJob,
         [](QPrintDialog& d) {
             Pick(d, "pageSetCombo", QtCaption("QPrintDialog", "Odd Pages"));
             d.findChild<QSpinBox*>("copies")->setValue(2);
             d.findChild<QCheckBox*>("collate")->setChecked(false);
         },
         {{"page-set", "odd"}, {"copies", "2"}, {"Collate", "false"}, {"sides", "one-sided"}}},
        {"an instance", "PDF/two", [](QDialog& d) { HoldJob(d); Pick(d, nullptr, "1.5"); }, nullptr,
         {{"PDFVer", "1.5"}, {"job-priority", "33"}, {"job-printer-uri", "ipp://localhost/printers/PDF"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        TFrmPrinterMain& f = LayoutAfresh();
        ChooseInDialog(f, c.printer, c.properties, c.options);
        EXPECT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：" + c.printer);
        const int before = LastJob();
        f.FrmPrintMap->TeBtn_PrintOk->click();
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        const int job = LastJob();
        ASSERT_GT(job, before) << "no job";
        held_ << job;
        ExpectJobCarries(job, c.want, c.label);
    }
}

// Chosen once in "打印机设置...", the choices go with every later job, also after the print
// window was closed and opened again; the settings come back as they were set.
TEST_F(CupsPrintTest, DialogChoicesLastForLaterJobs) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    ChooseInDialog(
        f, "PDF",
        [](QDialog& d) {
            HoldJob(d);
            d.findChild<QSpinBox*>("jobPrioritySpinBox")->setValue(70);
            Pick(d, nullptr, "1.5");
        },
        [](QPrintDialog& d) { d.findChild<QSpinBox*>("copies")->setValue(3); });
    PrintSettings landscape = device_->settings();
    landscape.landscape = true;
    device_->applySettings(landscape);
    EXPECT_EQ(device_->settings(), landscape);
    for (int i = 0; i < 2; ++i) {
        f.FrmPrintMap->show();
        const int before = LastJob();
        f.FrmPrintMap->TeBtn_PrintOk->click();
        f.FrmPrintMap->TeBtn_PrintNo->click();
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        ASSERT_GT(LastJob(), before);
        held_ << LastJob();
        ExpectJobCarries(held_.back(),
                         {{"job-hold-until", "indefinite"}, {"copies", "3"}, {"Collate", "true"},
                          {"job-priority", "70"}, {"PDFVer", "1.5"}, {"orientation-requested", "landscape"},
                          {"media", "A4"}},
                         QString("job %1").arg(i + 1));
    }
}

// Qt's print dialog and the printer's "Properties" speak Chinese, as the program does; only
// what the printer itself tells (its type, its place, its driver's options) stays as the
// printer says it.
TEST_F(CupsPrintTest, ThePrintDialogAndItsPropertiesSpeakChinese) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    QStringList english, propertiesEnglish;
    QString print, cancel, properties, propertiesOk;
    bool propertiesOpened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (buttons) {
            print = buttons->button(QDialogButtonBox::Ok)->text();
            cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        }
        english = EnglishTexts(dialog);
        for (const char* printersOwn : {"location", "type"})
            if (auto* label = dialog->findChild<QLabel*>(printersOwn))
                english.removeAll(label->text());
        auto* button = dialog->findChild<QPushButton*>("properties");
        ASSERT_NE(button, nullptr);
        properties = button->text();
        QTimer::singleShot(0, [&] {
            auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!page || page == dialog) return;
            propertiesOpened = true;
            propertiesEnglish = EnglishTexts(page);
            // The printer's own options, named by its driver.
            if (auto* own = page->findChild<QWidget*>("cupsPropertiesPage"))
                for (const QString& text : EnglishTexts(own)) propertiesEnglish.removeAll(text);
            for (const QDialogButtonBox* box : page->findChildren<QDialogButtonBox*>())
                if (const QPushButton* ok = box->button(QDialogButtonBox::Ok))
                    propertiesOk = ok->text();
            page->reject();
        });
        button->click();
        dialog->reject();
    });
    f.FrmPrintMap->TeButton1->click();
    EXPECT_EQ(print, QStringLiteral("打印(&P)"));
    EXPECT_EQ(cancel, QStringLiteral("取消"));
    EXPECT_EQ(properties, QStringLiteral("属性(&R)"));
    EXPECT_EQ(english.join(" | ").toStdString(), "");
    ASSERT_TRUE(propertiesOpened);
    EXPECT_EQ(propertiesOk, QStringLiteral("确定"));
    EXPECT_EQ(propertiesEnglish.join(" | ").toStdString(), "");
}

// An instance that is the user's default printer is the one the program prints to, and the
// status panel names it.
TEST_F(CupsPrintTest, AnInstanceAsTheDefaultPrinterPrints) {
    SKIP_WITHOUT_CUPSD();
    MakeInstance(true);
    TFrmPrinterMain& f = Layout(device_.get());
    EXPECT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：PDF/two");
    const int before = LastJob();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_GT(LastJob(), before);
    ExpectJobCarries(LastJob(), {{"job-priority", "33"}, {"PDFVer", "1.4"}}, "PDF/two");
    EXPECT_FALSE(PrintedPdf().isEmpty());
}

// Grayscale: the job asks for monochrome, and the page itself is grey, for printers that do
// not honour that.
TEST_F(CupsPrintTest, GrayscalePrintsAGreyPage) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    // The PDF printer has no grey colour model for the dialog to offer; it is set as the
    // dialog sets it for a printer that has one.
    PrintSettings grey = device_->settings();
    grey.grey = true;
    device_->applySettings(grey);
    const int before = LastJob();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    const QString pdf = PrintedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_GT(LastJob(), before);
    ExpectJobCarries(LastJob(), {{"print-color-mode", "monochrome"}}, "grey");
    const QImage raster = Raster(pdf);
    ASSERT_FALSE(raster.isNull());
    const auto sheet = OnA4(false, false);
    // 0.3 R + 0.59 G + 0.11 B of red, green, blue and yellow.
    const QPointF centres[] = {{700, 600}, {3200, 600}, {700, 2200}, {3300, 2300}};
    const int greys[] = {76, 150, 28, 227};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = sheet(centres[i].x(), centres[i].y());
        const QRgb c = raster.pixel(int(p.x() * raster.width()), int(p.y() * raster.height()));
        EXPECT_LE(std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}), 6)
            << i << ": " << std::hex << c;
        EXPECT_NEAR(qGreen(c), greys[i], 8) << i << ": " << std::hex << c;
    }
}

// Two-sided printing goes as sides, the dialog's choice of edge or the one the orientation
// gives for Auto. The PDF printer offers no two-sided printing in the dialog, so these go to
// the print system directly.
TEST_F(CupsPrintTest, TwoSidedGoesAsSides) {
    SKIP_WITHOUT_CUPSD();
    TFrmPrinterMain& f = Layout(device_.get());
    PrintSettings toFile = device_->settings();
    toFile.printer.clear();
    toFile.outputFile = Path("page.pdf");
    device_->applySettings(toFile);
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(QFile::exists(Path("page.pdf")));
    const struct {
        Duplex duplex;
        bool landscape;
        QString sides;
    } cases[] = {
        {Duplex::None, false, "one-sided"},
        {Duplex::LongSide, true, "two-sided-long-edge"},
        {Duplex::ShortSide, false, "two-sided-short-edge"},
        {Duplex::Auto, false, "two-sided-long-edge"},
        {Duplex::Auto, true, "two-sided-short-edge"},
    };
    for (const auto& c : cases) {
        PrintSettings s;
        s.printer = "PDF";
        s.duplex = c.duplex;
        s.landscape = c.landscape;
        s.cupsOptions = QStringList{"job-hold-until", "indefinite"};
        const int job = SubmitPdfToCups(Path("page.pdf"), "MirvaneV2.0Tavoset", s);
        held_ << job;
        ExpectJobCarries(job, {{"sides", c.sides}}, c.sides);
    }
}

// The paper chosen under "Properties" → "Page" is the sheet printed: a size Qt knows, one the
// printer defines itself and Qt has no name for, and a size of the user's own.
TEST_F(CupsPrintTest, TheChosenPaperIsTheSheetPrinted) {
    SKIP_WITHOUT_CUPSD();
    OwnHome home(work_.path());
    const struct {
        QString label;
        std::function<void(QDialog&)> choose;
        QSizeF sheet;  // points
    } cases[] = {
        {"A4", [](QDialog& d) { Pick(d, "pageSizeCombo", "A4"); }, {595, 842}},
        {"A5", [](QDialog& d) { Pick(d, "pageSizeCombo", "A5"); }, {421, 595}},
        {"8x12", [](QDialog& d) { Pick(d, "pageSizeCombo", "8x12"); }, {576, 864}},
        {"100 x 150 mm",
         [](QDialog& d) {
             Pick(d, "pageSizeCombo", QtCaption("QPageSetupWidget", "Custom"));
             Pick(d, "unitCombo", QtCaption("QPageSetupWidget", "Millimeters (mm)"));
             d.findChild<QDoubleSpinBox*>("pageWidth")->setValue(100);
             d.findChild<QDoubleSpinBox*>("pageHeight")->setValue(150);
         },
         {283.5, 425.2}},
        {"300 x 400 pt",
         [](QDialog& d) {
             Pick(d, "pageSizeCombo", QtCaption("QPageSetupWidget", "Custom"));
             Pick(d, "unitCombo", QtCaption("QPageSetupWidget", "Points (pt)"));
             // The page takes the unit when the user picks it, not when it is set.
             auto* units = d.findChild<QComboBox*>("unitCombo");
             emit units->activated(units->currentIndex());
             d.findChild<QDoubleSpinBox*>("pageWidth")->setValue(300);
             d.findChild<QDoubleSpinBox*>("pageHeight")->setValue(400);
         },
         {300, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        TFrmPrinterMain& f = LayoutAfresh();
        ChooseInDialog(f, "PDF", c.choose);
        f.FrmPrintMap->TeBtn_PrintOk->click();
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        const QString pdf = PrintedPdf();
        ASSERT_FALSE(pdf.isEmpty());
        const QSizeF sheet = PdfPageSize(Info(pdf));
        EXPECT_NEAR(sheet.width(), c.sheet.width(), 2) << Info(pdf).toStdString();
        EXPECT_NEAR(sheet.height(), c.sheet.height(), 2) << Info(pdf).toStdString();
        // The page is fitted to the sheet's width: the red picture near its left edge.
        const QImage raster = Raster(pdf);
        ASSERT_FALSE(raster.isNull());
        const double k = (raster.width() - 20.0 * raster.width() / (sheet.width() / 72 * device_->resolution())) / 3975;
        const int top = int((raster.height() - 2887 * k) / 2);
        EXPECT_TRUE(Near(raster.pixel(int(700 * k), top + int(600 * k)), kColours[0]))
            << std::hex << raster.pixel(int(700 * k), top + int(600 * k));
        form_.reset();
    }
}

// A printer's saved options (lpoptions of an instance or of the queue) are the settings in
// effect from the start, or from when it is picked in the dialog: a job printed before any
// dialog and one printed after the dialog was accepted unchanged carry them both, and the
// dialog shows them. Without saved options: one portrait A4 copy, one-sided.
TEST_F(CupsPrintTest, APrintersSavedOptionsAreTheSettingsInEffect) {
    SKIP_WITHOUT_CUPSD();
    ASSERT_TRUE(qgetenv("HOME").startsWith(CUPS_DIR)) << "lpoptions would write outside the test";
    ASSERT_TRUE(QDir().mkpath(CUPS_DIR "/home") && QDir().mkpath(CUPS_DIR "/client"));
    madeInstance_ = true;
    const QStringList four = {"-o", "copies=2", "-o", "media=Letter", "-o", "orientation-requested=4",
                              "-o", "sides=two-sided-long-edge"};
    const QMap<QString, QString> saved = {{"copies", "2"}, {"media", "Letter"},
                                          {"orientation-requested", "landscape"},
                                          {"sides", "two-sided-long-edge"}};
    const QMap<QString, QString> plain = {{"copies", "1"}, {"media", "A4"},
                                          {"orientation-requested", "portrait"}, {"sides", "one-sided"}};
    const struct {
        QString printer;  // the one with saved options
        QStringList options;
        QString defaultPrinter, picked;  // picked in the dialog; empty: accepted as it opened
        QMap<QString, QString> before, after;
    } cases[] = {
        {"TwoSided/two", four, "TwoSided/two", "", saved, saved},
        {"TwoSided", four, "TwoSided", "", saved, saved},
        {"TwoSided/bare", {}, "TwoSided/bare", "", plain, plain},
        {"TwoSided/two", four, "PDF", "TwoSided/two", plain, saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.printer + " picked: " + c.picked).toStdString());
        messages_.clear();
        QFile::remove(CUPS_DIR "/home/.cups/lpoptions");
        int code = 0;
        // Held, so the jobs can be read before anything prints them.
        RunTool("lpoptions", QStringList{"-p", c.printer, "-o", "job-hold-until=indefinite"} + c.options, &code);
        ASSERT_EQ(code, 0);
        if (c.defaultPrinter == "PDF") RunTool("lpoptions", {"-p", "PDF", "-o", "job-hold-until=indefinite"}, &code);
        RunTool("lpoptions", {"-d", c.defaultPrinter}, &code);
        ASSERT_EQ(code, 0);
        form_.reset();
        device_ = CreateSystemPrinter();
        TFrmPrinterMain& f = Layout(device_.get());
        EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(), ("当前打印机为：" + c.defaultPrinter).toStdString());
        int before = LastJob();
        f.FrmPrintMap->TeBtn_PrintOk->click();
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        ASSERT_GT(LastJob(), before);
        held_ << LastJob();
        ExpectJobCarries(LastJob(), c.before, "no dialog");

        int shownCopies = 0;
        bool shownLongEdge = false;
        {
            OwnHome home(work_.path());
            AnswerPrintDialog([&](QPrintDialog& d) {
                if (!c.picked.isEmpty()) Pick(d, "printers", c.picked);
                shownCopies = d.findChild<QSpinBox*>("copies")->value();
                shownLongEdge = d.findChild<QRadioButton*>("duplexLong")->isChecked();
                return true;
            });
            f.FrmPrintMap->TeButton1->click();
        }
        EXPECT_EQ(shownCopies, c.after["copies"].toInt());
        EXPECT_EQ(shownLongEdge, c.after["sides"] == "two-sided-long-edge");
        EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(),
                  ("当前打印机为：" + (c.picked.isEmpty() ? c.defaultPrinter : c.picked)).toStdString());
        before = LastJob();
        f.FrmPrintMap->TeBtn_PrintOk->click();
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        ASSERT_GT(LastJob(), before);
        held_ << LastJob();
        ExpectJobCarries(LastJob(), c.after, "after the dialog");
        form_.reset();
    }
}

// A paper chosen in "打印机设置..." is the paper in effect until the user changes it: the setup
// reopens on it, "Properties" too, and accepting it unchanged (with "Properties" opened and
// confirmed or cancelled, or not opened) keeps it, time after time. The printer's saved paper
// comes back only with a printer picked there.
TEST_F(CupsPrintTest, AChosenPaperSurvivesAReopenedSetup) {
    SKIP_WITHOUT_CUPSD();
    ASSERT_TRUE(qgetenv("HOME").startsWith(CUPS_DIR)) << "lpoptions would write outside the test";
    ASSERT_TRUE(QDir().mkpath(CUPS_DIR "/home") && QDir().mkpath(CUPS_DIR "/client"));
    madeInstance_ = true;
    int code = 0;
    // Held, so the jobs can be read before anything prints them.
    for (const QString printer : {"PDF", "TwoSided"}) {
        RunTool("lpoptions", {"-p", printer, "-o", "media=A5", "-o", "job-hold-until=indefinite"}, &code);
        ASSERT_EQ(code, 0);
    }
    RunTool("lpoptions", {"-d", "PDF"}, &code);
    ASSERT_EQ(code, 0);
    OwnHome home(work_.path());
    enum class Properties { NotOpened, Ok, Cancel };
    const struct {
        QString label;
        Properties properties;
        QString picked;  // in the reopened setup; empty: left as it opened
        QString printer, media;
    } cases[] = {
        {"accepted unchanged", Properties::NotOpened, "", "PDF", "Letter"},
        {"Properties confirmed", Properties::Ok, "", "PDF", "Letter"},
        {"Properties cancelled", Properties::Cancel, "", "PDF", "Letter"},
        {"another printer", Properties::NotOpened, "TwoSided", "TwoSided", "A5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        TFrmPrinterMain& f = LayoutAfresh();
        ChooseInDialog(f, "PDF", [](QDialog& d) { Pick(d, "pageSizeCombo", "US Letter"); });
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round == 0 ? "as chosen" : QString("reopened %1 times").arg(round).toStdString());
            const int before = LastJob();
            f.FrmPrintMap->TeBtn_PrintOk->click();
            ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
            ASSERT_GT(LastJob(), before);
            held_ << LastJob();
            ExpectJobCarries(LastJob(),
                             {{"media", round == 0 ? "Letter" : c.media},
                              {"job-printer-uri", "ipp://localhost/printers/" + (round == 0 ? "PDF" : c.printer)}},
                             c.label);
            if (round == 2) break;
            QString shownPaper = "(Properties not opened)";
            AnswerPrintDialog([&](QPrintDialog& d) {
                if (!c.picked.isEmpty()) Pick(d, "printers", c.picked);
                if (c.properties == Properties::NotOpened) return true;
                QTimer::singleShot(0, [&] {
                    auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    if (!page || page == &d) return;
                    shownPaper = page->findChild<QComboBox*>("pageSizeCombo")->currentText();
                    c.properties == Properties::Ok ? page->accept() : page->reject();
                });
                d.findChild<QPushButton*>("properties")->click();
                return true;
            });
            f.FrmPrintMap->TeButton1->click();
            if (c.properties != Properties::NotOpened) {
                EXPECT_EQ(shownPaper.toStdString(), "US Letter");
            }
            const QString printer = c.picked.isEmpty() ? "PDF" : c.picked;
            EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(), ("当前打印机为：" + printer).toStdString());
        }
        form_.reset();
    }
}

// A setup cancelled while the chosen printer was gone keeps every choice accepted before, also
// those the printer Qt fell back to lacks: two-sided, grey and the copies.
TEST_F(CupsPrintTest, ACancelledSetupKeepsEveryAcceptedChoice) {
    SKIP_WITHOUT_CUPSD();
    OwnHome home(work_.path());
    TFrmPrinterMain& f = Layout(device_.get());
    ChooseInDialog(
        f, "TwoSided",
        [](QDialog& d) {
            HoldJob(d);
            Pick(d, nullptr, "Grayscale");
        },
        [](QPrintDialog& d) {
            d.findChild<QRadioButton*>("duplexLong")->click();
            d.findChild<QSpinBox*>("copies")->setValue(2);
        });
    ASSERT_EQ(device_->settings().printer.toStdString(), "TwoSided");
    ASSERT_TRUE(Shell("lpadmin -x TwoSided"));
    struct Restore {
        ~Restore() { Shell("lpstat -p TwoSided >/dev/null 2>&1 || " + AddTwoSided()); }
    } restore;
    AnswerPrintDialog([](QPrintDialog&) { return false; });
    f.FrmPrintMap->TeButton1->click();
    ASSERT_TRUE(Shell(AddTwoSided()));
    const int before = LastJob();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_GT(LastJob(), before);
    held_ << LastJob();
    ExpectJobCarries(LastJob(),
                     {{"job-printer-uri", "ipp://localhost/printers/TwoSided"},
                      {"sides", "two-sided-long-edge"},
                      {"print-color-mode", "monochrome"},
                      {"copies", "2"}},
                     "after the cancelled setup");
}

// The print system, as libcups finds it, on a socket of the test's where nothing listens, or
// where a scheduler takes the connection and never answers; the fixture's again afterwards.
class UnreachablePrintSystem {
  public:
    UnreachablePrintSystem(const QString& socketPath, bool takesConnections) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path.constData();
        // Not listening, the socket file refuses every connection.
        if (takesConnections) {
            EXPECT_EQ(listen(fd_, 16), 0);
        }
        qputenv("CUPS_SERVER", path);
        cupsSetServer(nullptr);  // libcups reads it again
        EXPECT_EQ(QFile::decodeName(cupsServer()), socketPath);
    }
    ~UnreachablePrintSystem() {
        close(fd_);
        qputenv("CUPS_SERVER", CUPS_DIR "/socket");
        cupsSetServer(nullptr);
    }

  private:
    int fd_ = -1;
};

constexpr const char* kNotPrinted = "无法连接打印系统（CUPS），没有打印任何内容。";
constexpr const char* kNoSetup = "无法连接打印系统（CUPS），打印机设置无法打开。";

// Clicks the button and expects only that message, within five seconds.
void ExpectQuickAnswer(QPushButton* button, QStringList& messages, const QString& message) {
    messages.clear();
    QElapsedTimer clock;
    clock.start();
    button->click();
    EXPECT_LT(clock.elapsed(), 5000) << button->text().toStdString();
    EXPECT_EQ(messages.join("\n").toStdString(), message.toStdString()) << button->text().toStdString();
}

// The scheduler stops while the program runs: "打印" and "打印机设置..." say at once that the
// print system cannot be reached, not that the printer is gone; nothing is left behind.
TEST_F(CupsPrintTest, AStoppedPrintSystemIsSaidSoAtOnce) {
    SKIP_WITHOUT_CUPSD();
    for (const bool takesConnections : {false, true}) {
        SCOPED_TRACE(takesConnections ? "never answers" : "nothing listens");
        form_.reset();
        device_ = CreateSystemPrinter();
        TFrmPrinterMain& f = Layout(device_.get());
        ASSERT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：PDF");
        UnreachablePrintSystem down(Path(QString("down-%1").arg(takesConnections)), takesConnections);
        ExpectQuickAnswer(f.FrmPrintMap->TeBtn_PrintOk, messages_, kNotPrinted);
        ExpectQuickAnswer(f.FrmPrintMap->TeButton1, messages_, kNoSetup);
        EXPECT_TRUE(QDir(work_.path()).entryList({"MirvanePrint-*"}).isEmpty()) << "temporary PDF left";
    }
}

// Started while the print system cannot be reached: the status panel and the buttons say so,
// each within five seconds. Needs no cupsd.
TEST_F(CupsPrintTest, APrintSystemDownAtStartIsSaidSo) {
    for (const bool takesConnections : {false, true}) {
        SCOPED_TRACE(takesConnections ? "never answers" : "nothing listens");
        form_.reset();
        UnreachablePrintSystem down(Path(QString("down-%1").arg(takesConnections)), takesConnections);
        QElapsedTimer clock;
        clock.start();
        device_ = CreateSystemPrinter();
        TFrmPrinterMain& f = Layout(device_.get());
        EXPECT_LT(clock.elapsed(), 5000) << "start";
        EXPECT_EQ(f.TeSatBar_Panel1->text().toStdString(), "无法连接打印系统（CUPS）");
        ExpectQuickAnswer(f.FrmPrintMap->TeBtn_PrintOk, messages_, kNotPrinted);
        ExpectQuickAnswer(f.FrmPrintMap->TeButton1, messages_, kNoSetup);
    }
}

}  // namespace
}  // namespace mv::testing
