#include "platform/printer.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <string_view>

#include "platform/bitmapimage.h"
#include "core/effects.h"
#include "core/errors.h"

namespace mv {

namespace {

[[noreturn]] void Refuse(const QString& text) { throw Error(text.toStdString()); }

// Where Qt's print dialogs keep the CUPS options they set (Qt's PPK_CupsOptions).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

static_assert(int(Duplex::None) == QPrinter::DuplexNone && int(Duplex::Auto) == QPrinter::DuplexAuto &&
              int(Duplex::LongSide) == QPrinter::DuplexLongSide &&
              int(Duplex::ShortSide) == QPrinter::DuplexShortSide);

// The chosen file is replaced only by a whole copy: a failure keeps what was there.
void WriteOutputFile(QFile& pdf, const QString& target) {
    QSaveFile out(target);
    bool ok = pdf.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    while (ok && !pdf.atEnd()) {
        const QByteArray chunk = pdf.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    if (!ok || !out.commit()) Refuse(QStringLiteral("文件“%1”无法写入").arg(target));
}

// Keeps one QPrinter for the whole run: what the dialog settles there is what every later job
// uses. A job draws the page into a temporary PDF and only the finished file is handed on,
// so a page that fails half way reaches nothing.
class SystemPrinter : public PrinterDevice {
  public:
    SystemPrinter() : printer_(QPrinter::HighResolution) {
        if (printer_.outputFormat() == QPrinter::NativeFormat) wantedPrinter_ = printer_.printerName();
    }

    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    QString currentPrinter() const override {
        const PrintSettings s = settings();
        return s.outputFile.isEmpty() ? s.printer : s.outputFile;
    }
    void setCurrentPrinter(const QString& name) override {
        PrintSettings s = settings();
        s.printer = name;
        s.outputFile.clear();
        applySettings(s);
    }
    PrintSettings settings() const override {
        PrintSettings s;
        s.printer = wantedPrinter_;
        s.outputFile = wantedFile_;
        const QPageLayout layout = printer_.pageLayout();
        s.paper = layout.pageSize();
        s.landscape = layout.orientation() == QPageLayout::Landscape;
        s.copies = printer_.copyCount();
        s.collate = printer_.collateCopies();
        s.duplex = static_cast<Duplex>(printer_.duplex());
        s.grey = printer_.colorMode() == QPrinter::GrayScale;
        s.cupsOptions = cupsOptions_;
        return s;
    }
    void applySettings(const PrintSettings& s) override {
        wantedFile_ = s.outputFile;
        wantedPrinter_ = s.outputFile.isEmpty() ? s.printer : QString();
        cupsOptions_ = s.cupsOptions;
        if (!s.outputFile.isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(s.outputFile);
        } else {
            printer_.setOutputFileName(QString());
            // A new printer brings its own default paper: the chosen one is set after it.
            printer_.setPrinterName(s.printer);
        }
        printer_.setPageSize(s.paper);
        printer_.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer_.setCopyCount(std::max(1, s.copies));
        printer_.setCollateCopies(s.collate);
        printer_.setDuplex(static_cast<QPrinter::DuplexMode>(s.duplex));
        printer_.setColorMode(s.grey ? QPrinter::GrayScale : QPrinter::Color);
    }
    int resolution() const override { return printer_.resolution(); }
    QSize pageSize() const override {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
    }

    void beginJob(const QString& title) override {
        abortJob();
        job_ = settings();
        // A printer that was gone when Qt was asked for it is chosen again once it is back
        // under its name.
        if (!OnWanted()) applySettings(job_);
        // Qt keeps the old printer when asked for one that does not exist, and without any
        // falls back to writing a PDF with no file named: refuse rather than print somewhere
        // the user did not ask for.
        if (!OnWanted())
            Refuse(wantedPrinter_.isEmpty() ? QStringLiteral("没有发现能够使用的打印机")
                                            : QStringLiteral("打印机“%1”无法开始打印").arg(wantedPrinter_));
        title_ = title;
        temp_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/MirvanePrint-XXXXXX.pdf"));
        if (!temp_->open()) {
            temp_.reset();
            Refuse(QStringLiteral("打印机“%1”无法开始打印：临时文件无法创建").arg(currentPrinter()));
        }
        temp_->close();
        pdf_ = std::make_unique<QPdfWriter>(temp_->fileName());
        pdf_->setTitle(title);
        pdf_->setResolution(printer_.resolution());
        pdf_->setPageLayout(printer_.pageLayout());
        if (!painter_.begin(pdf_.get())) {
            abortJob();
            Refuse(QStringLiteral("打印机“%1”无法开始打印").arg(currentPrinter()));
        }
    }
    void drawTile(const QImage& tile, QPoint at) override { painter_.drawImage(at, tile); }
    QString endJob() override {
        if (!pdf_) return {};
        // Finishing writes the PDF.
        const bool written = painter_.end();
        pdf_.reset();
        // The temporary file goes whatever happens below.
        const std::unique_ptr<QTemporaryFile> file = std::move(temp_);
        if (!written) Refuse(QStringLiteral("打印机“%1”未能完成打印").arg(currentPrinter()));
        if (!job_.outputFile.isEmpty()) {
            WriteOutputFile(*file, job_.outputFile);
            return {};
        }
        QString held;
        SubmitPdfToCups(file->fileName(), title_, job_, &held);
        return held;
    }
    void abortJob() override {
        if (painter_.isActive()) painter_.end();
        pdf_.reset();
        temp_.reset();
    }
    bool setupDialog(QWidget* parent) override {
        const PrintSettings before = settings();
        QPrintDialog dialog(&printer_, parent);
        dialog.setObjectName(QStringLiteral("PrintDlg_Map"));
        // Building the dialog moves the printer to the entry its list selects first: the
        // printer's own, else the first listed (for a file, or a printer that is gone). Put
        // back what is in effect, so a file printer opens as "Print to File (PDF)" with its file.
        applySettings(before);
        if (dialog.exec() != QDialog::Accepted) {
            // Cancel changes nothing, also where the dialog moved the printer.
            applySettings(before);
            return false;
        }
        const bool toFile = printer_.outputFormat() == QPrinter::PdfFormat;
        wantedFile_ = toFile ? printer_.outputFileName() : QString();
        wantedPrinter_ = toFile ? QString() : printer_.printerName();
        // Accepting sets them afresh on the printer's engine.
        cupsOptions_ = printer_.printEngine()->property(kCupsOptions).toStringList();
        return true;
    }

  private:
    // Whether the printer is on the destination asked for.
    bool OnWanted() const {
        if (!wantedFile_.isEmpty())
            return printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName() == wantedFile_;
        return !wantedPrinter_.isEmpty() && printer_.outputFormat() == QPrinter::NativeFormat &&
               printer_.printerName() == wantedPrinter_;
    }

    QPrinter printer_;
    // Where the page goes as asked for, a printer or a file. Qt forgets a printer that is gone
    // when it is asked for it or when its dialog opens; this is what stays in effect.
    QString wantedPrinter_, wantedFile_;
    // The dialogs' CUPS options as last accepted. They are kept here: the PDF engine Qt falls
    // back to while no printer is there drops them.
    QStringList cupsOptions_;
    PrintSettings job_;  // the running job's, fixed when it began
    QString title_;
    std::unique_ptr<QTemporaryFile> temp_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
};

}  // namespace

std::unique_ptr<PrinterDevice> CreateSystemPrinter() { return std::make_unique<SystemPrinter>(); }

int SubmitPdfToCups(const QString& pdfFile, const QString& title, const PrintSettings& settings,
                    QString* held) {
    cups_option_t* options = nullptr;
    int count = 0;
    auto add = [&](const char* name, const QByteArray& value) {
        count = cupsAddOption(name, value.constData(), count, &options);
    };
    const int copies = std::max(1, settings.copies);
    add("copies", QByteArray::number(copies));
    if (copies > 1) add("Collate", settings.collate ? "True" : "False");
    add(CUPS_ORIENTATION, settings.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT);
    const QByteArray media = settings.paper.key().toUtf8();
    if (settings.paper.id() != QPageSize::Custom && !media.isEmpty()) add(CUPS_MEDIA, media);
    const bool longEdge = settings.duplex == Duplex::LongSide ||
                          (settings.duplex == Duplex::Auto && !settings.landscape);
    add(CUPS_SIDES, settings.duplex == Duplex::None ? CUPS_SIDES_ONE_SIDED
                    : longEdge                      ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                                                    : CUPS_SIDES_TWO_SIDED_LANDSCAPE);
    // The page is drawn in grey too, for printers that ignore this.
    if (settings.grey) add("print-color-mode", "monochrome");
    for (int i = 0; i + 1 < settings.cupsOptions.size(); i += 2)
        add(settings.cupsOptions[i].toUtf8().constData(), settings.cupsOptions[i + 1].toUtf8());

    // CUPS knows the queue; an instance is only a set of options saved on the client.
    const int slash = settings.printer.indexOf(u'/');
    const QByteArray queue = settings.printer.left(slash).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : settings.printer.mid(slash + 1).toUtf8();
    auto refuse = [&] {
        cupsFreeOptions(count, options);
        Refuse(QStringLiteral("打印机“%1”拒绝了打印：%2")
                   .arg(settings.printer, QString::fromUtf8(cupsLastErrorString())));
    };
    // Asked first: for a printer that is gone, creating the job only says "No such file or
    // directory".
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) refuse();
    // The destination's saved options fill in what the job leaves open.
    for (int i = 0; i < dest->num_options; ++i)
        if (!cupsGetOption(dest->options[i].name, count, options))
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    // A stopped queue takes the job and keeps it until someone starts the queue again.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && std::string_view(state) == "5";
    cupsFreeDests(1, dest);
    // On a refusal libcups cancels a job it had created: nothing is left waiting.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(pdfFile).constData(),
                                   title.toUtf8().constData(), count, options);
    if (job <= 0) refuse();
    cupsFreeOptions(count, options);
    if (stopped && held)
        *held = QStringLiteral("打印机“%1”已停止，打印任务在队列中等待，打印机恢复后才会打印。")
                    .arg(settings.printer);
    return job;
}

QString ChoosePrinter(const PrinterDevice& device) {
    const QStringList names = device.printerNames();
    const QString def = device.defaultPrinterName();
    if (!def.isEmpty() && names.contains(def)) return def;
    return names.isEmpty() ? QString() : names.first();
}

void DrawStretchedTiles(PrinterDevice& device, const Bitmap32& page, const IntRect& dest,
                        int tileSize) {
    if (dest.empty() || page.empty()) return;
    const QSize paper = device.pageSize();
    // The part of dest on the paper, in dest's own coordinates.
    const int x0 = std::max(0, -dest.left), y0 = std::max(0, -dest.top);
    const int x1 = std::min(dest.width(), paper.width() - dest.left);
    const int y1 = std::min(dest.height(), paper.height() - dest.top);
    if (x1 <= x0 || y1 <= y0) return;
    const LinearStretch stretch(page, dest.width(), dest.height());
    // Read once for the page: nothing changes the settings while the modal print window draws.
    const bool grey = device.settings().grey;
    Bitmap32 tile;
    for (int y = y0; y < y1; y += tileSize) {
        const int h = std::min(tileSize, y1 - y);
        for (int x = x0; x < x1; x += tileSize) {
            const int w = std::min(tileSize, x1 - x);
            stretch.Tile(x, y, w, h, tile);
            if (grey) GrayWeighted32(tile);
            // The page is opaque: drawn as RGB32 the printer gets no alpha to blend.
            const QImage wrapped = WrapBitmap(static_cast<const Bitmap32&>(tile));
            const QImage image(wrapped.constBits(), w, h, wrapped.bytesPerLine(),
                               QImage::Format_RGB32);
            device.drawTile(image, QPoint(dest.left + x, dest.top + y));
        }
    }
}

}  // namespace mv
