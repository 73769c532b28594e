// Real printing: the page goes through the private cupsd to the PDF printer and the PDF is
// checked with pdfinfo and pdftoppm. Without that cupsd the same checks run on Qt's own PDF
// output, and the test says why.
#include <QDateTime>
#include <QDirIterator>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QThread>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QCheckBox>
#include <iostream>

#include "printer/printmap.h"
#include "printerfixture.h"

namespace mv::testing {
namespace {

QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Qt's PDF output as a printer, for machines without the private cupsd.
class PdfFilePrinter : public PrinterDevice {
  public:
    explicit PdfFilePrinter(QString file) : printer_(QPrinter::HighResolution) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(file);
        printer_.setResolution(300);
        printer_.setPageSize(QPageSize(QPageSize::A4));
    }
    QStringList printerNames() const override { return {"PDF"}; }
    QString defaultPrinterName() const override { return "PDF"; }
    QString currentPrinter() const override { return "PDF"; }
    void setCurrentPrinter(const QString&) override {}
    int resolution() const override { return printer_.resolution(); }
    QSize pageSize() const override { return QSize(printer_.width(), printer_.height()); }
    void beginJob(const QString& title) override {
        printer_.setDocName(title);
        if (!painter_.begin(&printer_)) throw Error("cannot write the PDF");
    }
    void drawTile(const QImage& tile, QPoint at) override { painter_.drawImage(at, tile); }
    void endJob() override { painter_.end(); }
    void abortJob() override {
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }
    bool setupDialog(QWidget*) override { return false; }
    QPrinter printer_;

  private:
    QPainter painter_;
};

QString SkipReason() {
    QFile f(QStringLiteral(CUPS_DIR) + "/skip");
    if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll()).trimmed();
    if (!QFile::exists(QStringLiteral(CUPS_DIR) + "/socket")) return "the private cupsd fixture did not run";
    return {};
}

class CupsPrintTest : public PrinterTest {};

TEST_F(CupsPrintTest, OneA4PageWithThePicturesWhereTheLayoutPutsThem) {
    const QString skip = SkipReason();
    std::unique_ptr<PrinterDevice> device;
    QString pdf;
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    if (skip.isEmpty()) {
        device = CreateSystemPrinter();
    } else {
        std::cout << "[ SKIPPED  ] CUPS printing: " << skip.toStdString()
                  << "; checking Qt's PDF output instead" << std::endl;
        pdf = Path("page.pdf");
        device = std::make_unique<PdfFilePrinter>(pdf);
    }

    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};
    QByteArray list = "Skin=0\r\nTemp=0\r\n";
    for (int i = 0; i < 5; ++i) {
        WriteBmp(Path(QString("p%1.bmp").arg(i)), 40, 30, colours[i]);
        list += QString("p%1.bmp\r\n").arg(i).toUtf8();
    }
    WriteList(list);
    TFrmPrinterMain& f = Start({"OpenList.txt"}, device.get());
    if (skip.isEmpty()) {
        ASSERT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：PDF");
    }
    const QRectF rects[] = {{200, 200, 1000, 800}, {2700, 200, 1000, 800}, {200, 1800, 1000, 800},
                            {2700, 1800, 1000, 800}, {1500, 1000, 900, 800}};
    for (int i = 0; i < 5; ++i) f.Pictures()[i].layer->setLocation(rects[i]);
    f.TeList_Map->setCurrentRow(4);
    f.TeList_MapClick();
    f.TeChkBox_Show->click();  // magenta hidden
    f.FrmPrintMap->show();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

    // Where the printer's page lies on the paper, from the same printer's own layout.
    QPrinter probe(QPrinter::HighResolution);
    if (skip.isEmpty()) {
        probe.setPrinterName("PDF");
    } else {
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setResolution(300);
        probe.setPageSize(QPageSize(QPageSize::A4));
    }
    const QRectF paper = probe.paperRect(QPrinter::DevicePixel);
    const QRectF page = probe.pageRect(QPrinter::DevicePixel);
    ASSERT_EQ(QSize(probe.width(), probe.height()), device->pageSize());

    // The job's PDF in ~/PDF goes once checked, pass or fail, so runs do not pile them up.
    struct RemoveOnExit {
        QString file;
        ~RemoveOnExit() {
            if (!file.isEmpty()) QFile::remove(file);
        }
    } printed;
    if (skip.isEmpty()) {
        // Handed to CUPS: wait for the job to finish, then take the newest PDF of the title.
        for (int i = 0; i < 600; ++i) {
            if (RunTool("lpstat", {"-W", "not-completed", "-o", "PDF"}).trimmed().isEmpty()) break;
            QThread::msleep(100);
        }
        ASSERT_TRUE(RunTool("lpstat", {"-W", "not-completed", "-o", "PDF"}).trimmed().isEmpty());
        QDateTime newest;
        QDirIterator it(QDir::homePath() + "/PDF", {"MirvaneV2.0Tavoset*.pdf"}, QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            const QDateTime when = QFileInfo(file).lastModified();
            if (when >= started && (newest.isNull() || when > newest)) {
                newest = when;
                pdf = file;
            }
        }
        ASSERT_FALSE(pdf.isEmpty()) << "no new MirvaneV2.0Tavoset PDF in ~/PDF";
        printed.file = pdf;
    }

    int code = 0;
    const QString info = RunTool("pdfinfo", {pdf}, &code);
    ASSERT_EQ(code, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 841\\.\\d+|Page size:\\s+595(\\.\\d+)? x 842")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+\\(?MirvaneV2\\.0Tavoset\\)?\\n"))) << info.toStdString();

    // 20 dpi is enough to find the pictures; colours with a margin for compression.
    RunTool("pdftoppm", {"-r", "20", "-singlefile", pdf, Path("page")}, &code);
    ASSERT_EQ(code, 0);
    QImage raster(Path("page.ppm"));
    ASSERT_FALSE(raster.isNull());
    const IntRect dest =
        FitToPage({0, 0, 3975, 2887}, {0, 0, device->pageSize().width(), device->pageSize().height()});
    const double k = dest.width() / 3975.0;
    auto At = [&](double cx, double cy) {
        const double px = page.left() - paper.left() + dest.left + cx * k;
        const double py = page.top() - paper.top() + dest.top + cy * k;
        return raster.pixel(static_cast<int>(px / paper.width() * raster.width()),
                            static_cast<int>(py / paper.height() * raster.height()));
    };
    auto Near = [](QRgb c, uint32_t want) {
        return std::abs(qRed(c) - int(want >> 16)) < 40 && std::abs(qGreen(c) - int((want >> 8) & 255)) < 40 &&
               std::abs(qBlue(c) - int(want & 255)) < 40;
    };
    const QPointF centres[] = {{700, 600}, {3200, 600}, {700, 2200}, {3200, 2200}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(At(centres[i].x(), centres[i].y()), colours[i]))
            << i << ": " << std::hex << At(centres[i].x(), centres[i].y());
    EXPECT_TRUE(Near(At(1950, 1400), 0xFFFFFF)) << "the hidden picture was printed";
    // The canvas is landscape on portrait paper: white above and below it.
    EXPECT_TRUE(Near(raster.pixel(raster.width() / 2, 3), 0xFFFFFF));
    int magenta = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) magenta += Near(raster.pixel(x, y), 0xFF00FF);
    EXPECT_EQ(magenta, 0);
}

}  // namespace
}  // namespace mv::testing
