#include "platform/printer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "platform/bitmapimage.h"
#include "core/errors.h"

namespace mv {

namespace {

class SystemPrinter : public PrinterDevice {
  public:
    SystemPrinter() : printer_(QPrinter::HighResolution) {}

    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    QString currentPrinter() const override { return printer_.printerName(); }
    void setCurrentPrinter(const QString& name) override { printer_.setPrinterName(name); }
    int resolution() const override { return printer_.resolution(); }
    QSize pageSize() const override { return QSize(printer_.width(), printer_.height()); }

    void beginJob(const QString& title) override {
        printer_.setDocName(title);
        // A printer name that is not valid makes Qt fall back to writing a PDF file; refuse
        // that rather than print somewhere the user did not ask for.
        if (printer_.outputFormat() != QPrinter::NativeFormat || printer_.printerName().isEmpty() ||
            !printer_.isValid() || !painter_.begin(&printer_)) {
            const QString name = printer_.printerName();
            throw Error(QStringLiteral("打印机“%1”无法开始打印").arg(name).toStdString());
        }
    }
    void drawTile(const QImage& tile, QPoint at) override { painter_.drawImage(at, tile); }
    void endJob() override {
        if (painter_.isActive() && !painter_.end())
            throw Error(QStringLiteral("打印机“%1”未能完成打印")
                            .arg(printer_.printerName())
                            .toStdString());
    }
    void abortJob() override {
        // Engines that can abort drop the page here. Qt 6.4's CUPS engine cannot (abort()
        // returns false), and ending its painter still hands the page to CUPS.
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }
    bool setupDialog(QWidget* parent) override {
        QPrintDialog dialog(&printer_, parent);
        dialog.setObjectName(QStringLiteral("PrintDlg_Map"));
        return dialog.exec() == QDialog::Accepted;
    }

  private:
    QPrinter printer_;
    QPainter painter_;
};

}  // namespace

std::unique_ptr<PrinterDevice> CreateSystemPrinter() { return std::make_unique<SystemPrinter>(); }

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
    Bitmap32 tile;
    for (int y = y0; y < y1; y += tileSize) {
        const int h = std::min(tileSize, y1 - y);
        for (int x = x0; x < x1; x += tileSize) {
            const int w = std::min(tileSize, x1 - x);
            stretch.Tile(x, y, w, h, tile);
            // The page is opaque: drawn as RGB32 the printer gets no alpha to blend.
            const QImage wrapped = WrapBitmap(static_cast<const Bitmap32&>(tile));
            const QImage image(wrapped.constBits(), w, h, wrapped.bytesPerLine(),
                               QImage::Format_RGB32);
            device.drawTile(image, QPoint(dest.left + x, dest.top + y));
        }
    }
}

}  // namespace mv
