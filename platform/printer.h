// The printer object: installed printers, the current one with its resolution and page size
// in device pixels, print jobs with a title, bitmaps drawn to the page in tiles, and the print
// dialog. PrinterDevice is the interface the programs use; tests hand them a fake.
#pragma once
#include <QImage>
#include <QPageSize>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/bitmap.h"
#include "core/printpage.h"

class QWidget;

namespace mv {

// Two-sided printing; Auto turns on the long edge in portrait, on the short one in landscape.
enum class Duplex { None, Auto, LongSide, ShortSide };

// What the print dialog settles for every later job of the run.
struct PrintSettings {
    QString printer;     // empty when the page goes to outputFile; "queue/instance" for an instance
    QString outputFile;  // "Print to File (PDF)": the page is written there, not printed
    QPageSize paper = QPageSize(QPageSize::A4);
    bool landscape = false;
    int copies = 1;
    bool collate = true;
    Duplex duplex = Duplex::None;
    bool grey = false;  // Grayscale: the page is drawn in grey and printed monochrome
    // The dialogs' other CUPS options (job hold, priority, banners, pages per sheet, the
    // printer's own options), names and values alternating.
    QStringList cupsOptions;
    bool operator==(const PrintSettings&) const = default;
};

class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;

    // Whether the print system answers, within about two seconds; asked before anything that
    // would wait on it.
    virtual bool printSystemReachable() const { return true; }
    virtual QStringList printerNames() const = 0;
    // Empty when the system names no default printer.
    virtual QString defaultPrinterName() const = 0;
    // Where the page goes: the printer's name, or the file for "Print to File (PDF)".
    virtual QString currentPrinter() const = 0;
    // Chooses a printer with the settings it keeps itself (saved copies, paper, orientation,
    // two-sided, colour), else one portrait A4 copy.
    virtual void setCurrentPrinter(const QString& name) = 0;
    virtual PrintSettings settings() const = 0;
    virtual void applySettings(const PrintSettings& settings) = 0;
    // Of the current printer: dots per inch and the printable page in device pixels, in the
    // chosen orientation.
    virtual int resolution() const = 0;
    virtual QSize pageSize() const = 0;

    // Throws mv::Error naming the printer when the job cannot start.
    virtual void beginJob(const QString& title) = 0;
    // An opaque tile at its place on the page, in device pixels.
    virtual void drawTile(const QImage& tile, QPoint at) = 0;
    // Hands the whole page to the print system (or the chosen file); throws mv::Error naming
    // the printer and the print system's reason when it is refused. Returns what the user
    // must know of a job that was taken but will not print yet (a stopped queue), else empty.
    virtual QString endJob() = 0;
    // Drops a running job: nothing of it reaches the print system or the file.
    virtual void abortJob() = 0;

    // The system's print dialog for the current settings; true when accepted. Throws
    // mv::Error when the print system cannot be reached.
    virtual bool setupDialog(QWidget* parent) = 0;
};

// Qt's print dialog and PDF output, jobs submitted to CUPS.
std::unique_ptr<PrinterDevice> CreateSystemPrinter();

// Submits a finished PDF to a CUPS queue with every choice of the settings, the paper by its
// name (the printer's own sizes too) or as a custom size; an instance prints on its queue with
// its own saved options where the settings do not set them. Says so when the print system
// cannot be reached.
// Returns the job id; throws mv::Error naming the printer and the reason when refused. A
// queue that takes the job but is stopped sets held to the text that says so.
int SubmitPdfToCups(const QString& pdfFile, const QString& title, const PrintSettings& settings,
                    QString* held = nullptr);

// The printer that prints: the default, else the first listed; empty without printers.
QString ChoosePrinter(const PrinterDevice& device);

// Stretches page linearly into dest (device pixels, may reach beyond the printer page) and
// hands it to the device in tiles of at most tileSize x tileSize, only where it lies on the
// page; in grey when the device's settings ask for it. The job must be running.
void DrawStretchedTiles(PrinterDevice& device, const Bitmap32& page, const IntRect& dest,
                        int tileSize = 1024);

}  // namespace mv
