#include "platform/printer.h"

#include <cups/cups.h>

#include <QChildEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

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

// "queue/instance" as libcups takes it: the queue, and the instance or empty.
std::pair<QByteArray, QByteArray> SplitDestination(const QString& printer) {
    const int slash = printer.indexOf(u'/');
    return {printer.left(slash).toUtf8(), slash < 0 ? QByteArray() : printer.mid(slash + 1).toUtf8()};
}

cups_dest_t* NamedDest(const QString& printer) {
    const auto [queue, instance] = SplitDestination(printer);
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                            instance.isEmpty() ? nullptr : instance.constData());
}

// How long the scheduler may take to answer before it counts as gone. libcups itself waits
// without end on a scheduler that takes the connection and never answers.
constexpr int kAnswerMsec = 2000;

// Whether the scheduler answers at all: without it every printer looks gone. Any answer to a
// small request counts, also a refusal.
bool PrintSystemReachable() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kAnswerMsec, nullptr);
    if (!http) return false;
    httpSetTimeout(http, kAnswerMsec / 1000.0, [](http_t*, void*) { return 0; }, nullptr);
    ipp_t* answer = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    httpClose(http);
    ippDelete(answer);
    return answer != nullptr;
}

[[noreturn]] void RefuseUnreachable() {
    Refuse(QStringLiteral("无法连接打印系统（CUPS），没有打印任何内容。"));
}

// Qt builds a printer's "Properties" page on the printer's default paper whenever it makes one:
// when it opens, and when the dialog is accepted without it. The page shows the paper in effect
// instead, also after "Cancel" there, so that accepting the dialog unchanged keeps it.
class PaperInEffect : public QObject {
  public:
    PaperInEffect(QPrintDialog& dialog, const QPrinter& printer, QPageSize paper)
        : dialog_(dialog), printer_(printer), paper_(std::move(paper)) {
        dialog.installEventFilter(this);
    }
    // Another printer picked in the dialog brings its own.
    void setPaper(const QPageSize& paper) { paper_ = paper; }
    // The paper settled by the accepted dialog, given the one Qt's printer ended on: Qt's where
    // the user saw the printer's page.
    QPageSize settled(const QPageSize& qtPaper) const {
        for (const QObject* page : dialog_.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
            if (page->property(kShown).toBool()) return qtPaper;
        return paper_;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A child being added is not yet the dialog it becomes: it is looked at when it shows.
        if (watched == &dialog_ && event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) child->installEventFilter(this);
            return false;
        }
        auto* page = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !page || page->property(kShown).toBool() ||
            !page->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")))
            return false;
        page->setProperty(kShown, true);
        Show(*page);
        QObject::connect(page, &QDialog::accepted, page, [page] { page->setProperty(kAccepted, true); });
        // Cancel goes back to what the page was built on, the printer's default paper.
        QObject::connect(page, &QDialog::rejected, this, [this, page] {
            if (!page->property(kAccepted).toBool()) Show(*page);
        });
        return false;
    }

  private:
    static constexpr const char* kShown = "mvPaperShown";
    static constexpr const char* kAccepted = "mvPaperAccepted";

    // Picks the paper on the page as the user would: a listed size, else "Custom" with its
    // width and height in its own unit.
    void Show(QDialog& page) const {
        auto* sizes = page.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        int custom = -1, same = -1, equivalent = -1;
        for (int i = 0; i < sizes->count(); ++i) {
            const QVariant data = sizes->itemData(i);
            if (!data.isValid()) custom = i;
            if (!data.canConvert<QPageSize>()) continue;
            // Sizes of one measure go by several names (Letter, ANSI A): the name decides.
            const QPageSize listed = data.value<QPageSize>();
            if (same < 0 && listed.key() == paper_.key()) same = i;
            if (equivalent < 0 && listed.isEquivalentTo(paper_)) equivalent = i;
        }
        if (const int listed = same >= 0 ? same : equivalent; listed >= 0) {
            if (sizes->currentIndex() != listed) sizes->setCurrentIndex(listed);
            return;
        }
        auto* units = page.findChild<QComboBox*>(QStringLiteral("unitCombo"));
        auto* width = page.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
        auto* height = page.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
        if (custom < 0 || !units || !width || !height) return;
        sizes->setCurrentIndex(custom);
        // The page takes a unit when the user picks it, not when it is set.
        const int unit = units->findData(QVariant::fromValue(QPageLayout::Unit(paper_.definitionUnits())));
        if (unit >= 0 && unit != units->currentIndex()) {
            units->setCurrentIndex(unit);
            emit units->activated(unit);
        }
        const QSizeF size = paper_.size(QPageSize::Unit(units->currentData().value<QPageLayout::Unit>()));
        const bool landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
        width->setValue(landscape ? size.height() : size.width());
        height->setValue(landscape ? size.width() : size.height());
    }

    QPrintDialog& dialog_;
    const QPrinter& printer_;
    QPageSize paper_;
};

// The paper a saved media value names: the printer's own size of that name, else the size the
// print system knows by it (a PWG or legacy name, or Custom.WxH). Invalid when unknown.
QPageSize PaperNamed(const QString& printer, const QByteArray& media) {
    const QList<QPageSize> own = QPrinterInfo::printerInfo(printer).supportedPageSizes();
    auto ownNamed = [&](const QString& key) {
        for (const QPageSize& size : own)
            if (size.key() == key) return size;
        return QPageSize();
    };
    if (const QPageSize size = ownNamed(QString::fromUtf8(media)); size.isValid()) return size;
    const pwg_media_t* pwg = pwgMediaForPWG(media.constData());
    if (!pwg) pwg = pwgMediaForLegacy(media.constData());
    if (!pwg) pwg = pwgMediaForPPD(media.constData());
    if (!pwg || pwg->width <= 0 || pwg->length <= 0) return {};
    if (pwg->ppd)
        if (const QPageSize size = ownNamed(QString::fromUtf8(pwg->ppd)); size.isValid()) return size;
    return QPageSize(QSizeF(pwg->width / 100.0, pwg->length / 100.0), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

// What a printer prints with when nobody chose otherwise: the destination's saved options
// (lpoptions of the instance or queue, the queue's own defaults), else one portrait A4 copy.
PrintSettings SavedSettings(const QString& printer) {
    PrintSettings s;
    s.printer = printer;
    // Named nothing, libcups answers with the default destination.
    cups_dest_t* dest = printer.isEmpty() ? nullptr : NamedDest(printer);
    if (!dest) return s;
    auto saved = [&](const char* name) -> QByteArray {
        const char* value = cupsGetOption(name, dest->num_options, dest->options);
        return value ? QByteArray(value) : QByteArray();
    };
    if (const int copies = saved("copies").toInt(); copies > 0) s.copies = copies;
    QByteArray media = saved(CUPS_MEDIA);
    if (media.isEmpty()) media = saved("PageSize");
    // An old-style list may name the tray or the paper type beside the size.
    for (const QByteArray& name : media.split(','))
        if (const QPageSize paper = PaperNamed(printer, name.trimmed()); paper.isValid()) {
            s.paper = paper;
            break;
        }
    const QByteArray orientation = saved(CUPS_ORIENTATION);
    if (!orientation.isEmpty())
        s.landscape = orientation == CUPS_ORIENTATION_LANDSCAPE || orientation == "5";
    QByteArray sides = saved(CUPS_SIDES);
    if (sides.isEmpty()) {
        const QByteArray duplex = saved("Duplex");
        sides = duplex == "DuplexNoTumble" ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                : duplex == "DuplexTumble" ? CUPS_SIDES_TWO_SIDED_LANDSCAPE
                                           : QByteArray();
    }
    if (sides == CUPS_SIDES_TWO_SIDED_PORTRAIT) s.duplex = Duplex::LongSide;
    if (sides == CUPS_SIDES_TWO_SIDED_LANDSCAPE) s.duplex = Duplex::ShortSide;
    const QByteArray colour = saved("print-color-mode");
    s.grey = colour == "monochrome" || colour == "process-monochrome" || colour == "bi-level";
    cupsFreeDests(1, dest);
    return s;
}

// The media option for a paper: its name where it has one (the printer's own sizes keep the
// printer's), else CUPS' custom size in the unit it was given in.
QByteArray MediaOption(const QPageSize& paper) {
    if (!paper.isValid()) return {};
    const QString key = paper.key();
    // Qt names a size of no name "Custom.WxH" with units of its own.
    if (!key.isEmpty() && !key.startsWith(QStringLiteral("Custom."))) return key.toUtf8();
    const QPageSize::Unit unit = paper.definitionUnits();
    const bool mm = unit == QPageSize::Millimeter;
    const QSizeF size = mm ? paper.definitionSize() : paper.size(QPageSize::Point);
    return QStringLiteral("Custom.%1x%2%3")
        .arg(size.width(), 0, 'g', 8)
        .arg(size.height(), 0, 'g', 8)
        .arg(mm ? QStringLiteral("mm") : QStringLiteral("pt"))
        .toUtf8();
}

// Keeps one QPrinter for the whole run, made to follow the settings in effect: what the dialog
// settles is what every later job uses. A job draws the page into a temporary PDF and only the
// finished file is handed on, so a page that fails half way reaches nothing.
class SystemPrinter : public PrinterDevice {
  public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    QString currentPrinter() const override {
        return settings_.outputFile.isEmpty() ? settings_.printer : settings_.outputFile;
    }
    void setCurrentPrinter(const QString& name) override { applySettings(SavedSettings(name)); }
    PrintSettings settings() const override { return settings_; }
    void applySettings(const PrintSettings& s) override {
        settings_ = s;
        if (!settings_.outputFile.isEmpty()) settings_.printer.clear();
        Follow(settings_);
    }
    int resolution() const override { return QtPrinter().resolution(); }
    QSize pageSize() const override {
        return QtPrinter().pageLayout().paintRectPixels(QtPrinter().resolution()).size();
    }

    bool printSystemReachable() const override { return PrintSystemReachable(); }

    void beginJob(const QString& title) override {
        abortJob();
        job_ = settings_;
        // Asked first: choosing the printer again below waits on the scheduler.
        if (job_.outputFile.isEmpty() && !PrintSystemReachable()) RefuseUnreachable();
        // A printer that was gone when Qt was asked for it is chosen again once it is back
        // under its name.
        if (!OnWanted()) Follow(job_);
        // Qt keeps the old printer when asked for one that does not exist, and without any
        // falls back to writing a PDF with no file named: refuse rather than print somewhere
        // the user did not ask for.
        if (!OnWanted()) {
            if (job_.printer.isEmpty()) Refuse(QStringLiteral("没有发现能够使用的打印机"));
            Refuse(QStringLiteral("打印机“%1”无法开始打印").arg(job_.printer));
        }
        title_ = title;
        temp_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/MirvanePrint-XXXXXX.pdf"));
        if (!temp_->open()) {
            temp_.reset();
            Refuse(QStringLiteral("打印机“%1”无法开始打印：临时文件无法创建").arg(currentPrinter()));
        }
        temp_->close();
        pdf_ = std::make_unique<QPdfWriter>(temp_->fileName());
        pdf_->setTitle(title);
        pdf_->setResolution(QtPrinter().resolution());
        pdf_->setPageLayout(QtPrinter().pageLayout());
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
        // The dialog asks the scheduler for its printers and would wait on it without end.
        if (!PrintSystemReachable())
            Refuse(QStringLiteral("无法连接打印系统（CUPS），打印机设置无法打开。"));
        QPrintDialog dialog(&QtPrinter(), parent);
        dialog.setObjectName(QStringLiteral("PrintDlg_Map"));
        // Building the dialog moves the printer to the entry its list selects first: the
        // printer's own, else the first listed (for a file, or a printer that is gone). Put
        // back what is in effect, so a file printer opens as "Print to File (PDF)" with its file.
        Follow(settings_);
        PaperInEffect paper(dialog, QtPrinter(), settings_.paper);
        // Another printer picked there comes with the settings it keeps itself, shown as the
        // dialog opens on them; Qt's own handler has moved the printer to it by then, and
        // builds the paper and orientation from the printer when "Properties" opens.
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            QObject::connect(printers, &QComboBox::currentIndexChanged, &dialog, [this, &dialog, &paper] {
                if (QtPrinter().outputFormat() != QPrinter::NativeFormat || QtPrinter().printerName().isEmpty()) return;
                const PrintSettings saved = SavedSettings(QtPrinter().printerName());
                Follow(saved);
                paper.setPaper(saved.paper);
                if (auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies")))
                    copies->setValue(saved.copies);
                const QString sides = saved.duplex == Duplex::None        ? QStringLiteral("noDuplex")
                                      : saved.duplex == Duplex::ShortSide ? QStringLiteral("duplexShort")
                                                                          : QStringLiteral("duplexLong");
                if (auto* radio = dialog.findChild<QRadioButton*>(sides); radio && radio->isEnabled())
                    radio->setChecked(true);
            });
        if (dialog.exec() != QDialog::Accepted) {
            // Cancel changes nothing, also where the dialog moved the printer.
            Follow(settings_);
            return false;
        }
        PrintSettings chosen;
        if (QtPrinter().outputFormat() == QPrinter::PdfFormat)
            chosen.outputFile = QtPrinter().outputFileName();
        else
            chosen.printer = QtPrinter().printerName();
        const QPageLayout layout = QtPrinter().pageLayout();
        chosen.paper = chosen.outputFile.isEmpty() ? paper.settled(layout.pageSize()) : layout.pageSize();
        chosen.landscape = layout.orientation() == QPageLayout::Landscape;
        chosen.copies = QtPrinter().copyCount();
        chosen.collate = QtPrinter().collateCopies();
        chosen.duplex = static_cast<Duplex>(QtPrinter().duplex());
        chosen.grey = QtPrinter().colorMode() == QPrinter::GrayScale;
        // Accepting sets them afresh on the printer's engine.
        chosen.cupsOptions = QtPrinter().printEngine()->property(kCupsOptions).toStringList();
        settings_ = chosen;
        Follow(settings_);
        return true;
    }

  private:
    // Makes the printer follow the settings.
    void Follow(const PrintSettings& s) {
        if (!s.outputFile.isEmpty()) {
            QtPrinter().setOutputFormat(QPrinter::PdfFormat);
            QtPrinter().setOutputFileName(s.outputFile);
        } else {
            QtPrinter().setOutputFileName(QString());
            // A new printer brings its own default paper: the chosen one is set after it.
            QtPrinter().setPrinterName(s.printer);
        }
        QtPrinter().setPageSize(s.paper);
        QtPrinter().setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QtPrinter().setCopyCount(std::max(1, s.copies));
        QtPrinter().setCollateCopies(s.collate);
        QtPrinter().setDuplex(static_cast<QPrinter::DuplexMode>(s.duplex));
        QtPrinter().setColorMode(s.grey ? QPrinter::GrayScale : QPrinter::Color);
    }

    // Whether the printer is on the destination asked for.
    bool OnWanted() const {
        if (!job_.outputFile.isEmpty())
            return QtPrinter().outputFormat() == QPrinter::PdfFormat && QtPrinter().outputFileName() == job_.outputFile;
        return !job_.printer.isEmpty() && QtPrinter().outputFormat() == QPrinter::NativeFormat &&
               QtPrinter().printerName() == job_.printer;
    }

    // Made when first needed: Qt's printer asks the scheduler for the default printer as it is
    // made, and would wait without end on one that does not answer.
    QPrinter& QtPrinter() const {
        if (!qt_) qt_.emplace(QPrinter::HighResolution);
        return *qt_;
    }

    mutable std::optional<QPrinter> qt_;
    // What the user chose, the one record of it: Qt forgets a printer that is gone when it is
    // asked for it or when its dialog opens, and drops what the printer it falls back to
    // lacks (two-sided, grey, the dialogs' CUPS options).
    PrintSettings settings_;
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
    // Every call below waits on the scheduler without end when it takes the connection and
    // never answers.
    if (!PrintSystemReachable()) RefuseUnreachable();
    cups_option_t* options = nullptr;
    int count = 0;
    auto add = [&](const char* name, const QByteArray& value) {
        count = cupsAddOption(name, value.constData(), count, &options);
    };
    const int copies = std::max(1, settings.copies);
    add("copies", QByteArray::number(copies));
    if (copies > 1) add("Collate", settings.collate ? "True" : "False");
    add(CUPS_ORIENTATION, settings.landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT);
    if (const QByteArray media = MediaOption(settings.paper); !media.isEmpty()) add(CUPS_MEDIA, media);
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
    const QByteArray queue = SplitDestination(settings.printer).first;
    auto refuse = [&] {
        cupsFreeOptions(count, options);
        // Read before asking the scheduler again, which sets it anew.
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        // Without the scheduler every printer looks gone.
        if (!PrintSystemReachable()) RefuseUnreachable();
        Refuse(QStringLiteral("打印机“%1”拒绝了打印：%2").arg(settings.printer, reason));
    };
    // Asked first: for a printer that is gone, creating the job only says "No such file or
    // directory".
    cups_dest_t* dest = NamedDest(settings.printer);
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
