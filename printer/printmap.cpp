/*
 * Shows a modal preview of the owner's page and prints it on the owner's printer. FormShow runs on
 * every show: it rebuilds the preview canvas from the owner's page size and copies each shown
 * picture onto it as its own layer. FormCloseQuery runs on every close and empties the canvas
 * again. Printing first flattens the preview canvas and its layers into one opaque bitmap with
 * RenderPage, then fits that bitmap to the paper. PrinterInEffect sits between both buttons and
 * the printer, and it is where a printer installed after start-up gets picked up.
 */
#include "printer/printmap.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/printpage.h"
#include "platform/bitmapimage.h"
#include "platform/guards.h"
#include "platform/imageview.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "printer/printermain.h"

namespace mv {

TFrmPrintMap::TFrmPrintMap(TFrmPrinterMain* owner) : QDialog(owner), owner_(owner) {
    setObjectName(QStringLiteral("TFrmPrintMap"));
    setWindowTitle(QStringLiteral("打印"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 4);
    ImgView_PrintMap = new ImageView(this);
    ImgView_PrintMap->setObjectName(QStringLiteral("ImgView_PrintMap"));
    root->addWidget(ImgView_PrintMap, 1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 0, 6, 0);
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    TeButton1 = button("TeButton1", QStringLiteral("打印机设置..."), QStringLiteral("打印机设置"));
    TeBtn_PrintOk = button("TeBtn_PrintOk", QStringLiteral("打印"), QStringLiteral("开始打印"));
    TeBtn_PrintNo = button("TeBtn_PrintNo", QStringLiteral("取消"), QStringLiteral("取消打印"));
    bar->addWidget(TeButton1);
    bar->addStretch();
    bar->addWidget(TeBtn_PrintOk);
    bar->addWidget(TeBtn_PrintNo);
    root->addLayout(bar);
    // The print and setup handlers run inside Guarded, so an exception thrown by a job or by the
    // setup dialog is reported instead of escaping the click.
    connect(TeButton1, &QPushButton::clicked, this, [this] { Guarded(this, [&] { TeButton1Click(); }); });
    connect(TeBtn_PrintOk, &QPushButton::clicked, this,
            [this] { Guarded(this, [&] { TeBtn_PrintOkClick(); }); });
    connect(TeBtn_PrintNo, &QPushButton::clicked, this, [this] { TeBtn_PrintNoClick(); });
    resize(664, 498 + 40);
    setModal(true);
}

// Runs before the base show, so the preview is rebuilt before the dialog first paints. Guarded
// lets the dialog still open if the copy fails.
void TFrmPrintMap::showEvent(QShowEvent* event) {
    Guarded(this, [this] { FormShow(); });
    QDialog::showEvent(event);
}

// accept, reject and closing the window all pass through done, so the preview layers are released
// on every exit path.
void TFrmPrintMap::done(int result) {
    FormCloseQuery();
    QDialog::done(result);
}

void TFrmPrintMap::FormShow() {
    BusyCursor busy;  // copying the pictures into the preview
    // Clearing the layers first keeps repeated shows from stacking a second set of copies.
    ImgView_PrintMap->clearLayers();
    ImgView_PrintMap->setScale(0.13);
    // std::max keeps both sides non-negative. For example, a page 10 wide yields a canvas 0 wide
    // instead of -5.
    ImgView_PrintMap->setCanvasSize(std::max(0, owner_->FLayoutPageWidth - 15),
                                    std::max(0, owner_->FLayoutPageHeight - 5), 0xFFFFFFFFu);
    // Pictures the owner has hidden are skipped, so the preview and the printout hold the same
    // set.
    for (const PagePicture& picture : owner_->Pictures()) {
        if (!picture.shown) continue;
        auto* copy = ImgView_PrintMap->addLayer<BitmapLayer>();
        // Each layer takes the picture's bitmap and location, so it sits in the same canvas
        // coordinates as in the owner's layout.
        copy->setBitmap(picture.layer->bitmap());
        copy->setDrawMode(BitmapLayer::DrawMode::Blend);
        copy->setScaled(true);
        copy->setLocation(picture.layer->location());
        // With mouse events off, the preview cannot be selected or dragged.
        copy->setMouseEvents(false);
    }
}

void TFrmPrintMap::FormCloseQuery() {
    ImgView_PrintMap->clearLayers();
    // A 0 x 0 canvas gives back the canvas memory while the dialog is hidden; FormShow sizes it
    // again on the next show.
    ImgView_PrintMap->setCanvasSize(0, 0, 0);
}

Bitmap32 TFrmPrintMap::RenderPage() {
    // The canvas is opaque: painting on an RGB32 picture keeps QPainter on its fast path,
    // and RGB32 has the memory of an opaque 32-bit bitmap.
    Bitmap32 page = ImgView_PrintMap->bitmap();
    // An empty canvas is returned as it is, so there is nothing for the painter to draw on.
    if (page.empty()) return page;
    // Sets each pixel's alpha byte to full, which makes the page opaque before it is used as
    // RGB32.
    for (uint32_t* p = page.data(); p != page.data() + page.pixelCount(); ++p) *p |= 0xFF000000u;
    // The QImage wraps page's own pixel buffer, so everything the painter draws lands in the
    // Bitmap32 that is returned.
    QImage target(reinterpret_cast<uchar*>(page.data()), page.width(), page.height(),
                  page.width() * 4, QImage::Format_RGB32);
    QPainter painter(&target);
    for (int i = 0; i < ImgView_PrintMap->layerCount(); ++i) {
        auto* layer = qobject_cast<BitmapLayer*>(ImgView_PrintMap->layerAt(i));
        // Skips non-bitmap layers, hidden layers and empty bitmaps, so a hidden picture never
        // reaches the printer.
        if (!layer || !layer->visible() || layer->bitmap().empty()) continue;
        const Bitmap32& bmp = layer->bitmap();
        // A layer counts as opaque only when every pixel has alpha 0xFF. Any translucent pixel
        // sends it through the premultiplied conversion so it blends.
        const bool opaque = std::all_of(bmp.data(), bmp.data() + bmp.pixelCount(),
                                        [](uint32_t p) { return p >= 0xFF000000u; });
        const QImage wrapped = WrapBitmap(bmp);
        const QImage picture = opaque ? QImage(wrapped.constBits(), bmp.width(), bmp.height(),
                                               wrapped.bytesPerLine(), QImage::Format_RGB32)
                                      : wrapped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The source rectangle is the whole picture, and drawImage stretches it into the layer's
        // location on the page.
        painter.drawImage(layer->location(), picture, QRectF(picture.rect()));
    }
    // Ending the painter here finishes all drawing into page's buffer before page is returned.
    painter.end();
    return page;
}

PrinterDevice* TFrmPrintMap::PrinterInEffect(const QString& unreachable) {
    PrinterDevice* printer = owner_->Printer();
    // Only the printer is looked for again: the page and its pictures stay as they are.
    if (printer && !owner_->FHasPrinter) owner_->DetectPrinter();
    if (!owner_->FHasPrinter || !printer) {
        // Two messages are possible: the owner's no-printer text when the print system answers, or
        // the caller's text when it cannot be reached.
        MessageBox::notice(this, owner_->FPrintSystemReachable ? QString::fromUtf8(TFrmPrinterMain::kNoPrinter)
                                                               : unreachable);
        return nullptr;
    }
    return printer;
}

void TFrmPrintMap::TeBtn_PrintOkClick() {
    PrinterDevice* printer = PrinterInEffect(QStringLiteral("无法连接打印系统（CUPS），没有打印任何内容。"));
    if (!printer) return;
    BusyCursor busy;
    // The page is rendered before the job begins, so a failed render never opens a job.
    const Bitmap32 page = RenderPage();
    printer->beginJob(QString::fromLatin1(TFrmPrinterMain::kJobTitle));
    try {
        const QSize paper = printer->pageSize();
        // FitToPage maps the page's full size into the paper's full size, and DrawStretchedTiles
        // draws the page into that rectangle.
        const IntRect dest =
            FitToPage(IntRect{0, 0, page.width(), page.height()}, IntRect{0, 0, paper.width(), paper.height()});
        DrawStretchedTiles(*printer, page, dest);
    } catch (...) {
        // A half-drawn page is not sent.
        printer->abortJob();
        throw;
    }
    // A non-empty string from endJob is shown as a notice.
    const QString held = printer->endJob();
    if (!held.isEmpty()) MessageBox::notice(this, held);
}

void TFrmPrintMap::TeButton1Click() {
    PrinterDevice* printer = PrinterInEffect(QStringLiteral("无法连接打印系统（CUPS），打印机设置无法打开。"));
    if (!printer) return;
    printer->setupDialog(this);
    // Refreshes the owner's printer status after the setup dialog closes, so settings changed
    // there are shown.
    owner_->ShowPrinterStatus();
}

void TFrmPrintMap::TeBtn_PrintNoClick() { reject(); }

}  // namespace mv
