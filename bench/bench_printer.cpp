// The print program's speed: printing an A4 page with four 1024 x 768 pictures at twice their
// size, split into where the time goes, and one drag step (move, Ctrl-resize) over those
// pictures at three zoom scales. Floors from the same run: memcpy of the same bytes and the
// repaint of a bare Qt window of the page view's size.
//
// The print job goes to the CUPS printer named by MIRVANE_BENCH_PRINTER (e.g. "PDF" on the
// private cupsd of the tests, with CUPS_SERVER set) at 1200 dpi; without it that benchmark
// reports an error and the others still run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/photo.h"
#include "bench/qtbench.h"
#include "core/codec.h"
#include "platform/imageview.h"
#include "platform/printer.h"
#include "platform/screeninfo.h"
#include "printer/printermain.h"
#include "printer/printmap.h"

namespace {

using namespace mv;
using Clock = std::chrono::steady_clock;

// CPU time of this thread: on a loaded machine the wall clock also counts other programs.
static double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Median and worst of per-step times, wall and CPU.
void StepCounters(benchmark::State& state, std::vector<double> wall, std::vector<double> cpu) {
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_ms"] = wall[wall.size() / 2];
    state.counters["worst_ms"] = wall.back();
    state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["worst_cpu_ms"] = cpu.back();
}

// Drops every tile: the printer side of our own work.
class NullPrinter : public PrinterDevice {
  public:
    QSize page{9921 - 2 * 50, 14031 - 2 * 50};
    bool grey = false;  // Grayscale chosen
    QStringList printerNames() const override { return {"Null"}; }
    QString defaultPrinterName() const override { return "Null"; }
    QString currentPrinter() const override { return "Null"; }
    void setCurrentPrinter(const QString&) override {}
    PrintSettings settings() const override {
        PrintSettings s;
        s.grey = grey;
        return s;
    }
    void applySettings(const PrintSettings&) override {}
    int resolution() const override { return 1200; }
    QSize pageSize() const override { return page; }
    void beginJob(const QString&) override {}
    void drawTile(const QImage& tile, QPoint) override { benchmark::DoNotOptimize(tile.constBits()); }
    QString endJob() override { return {}; }
    void abortJob() override {}
    bool setupDialog(QWidget*) override { return false; }
};

double Ms(Clock::duration d) { return 1e3 * std::chrono::duration<double>(d).count(); }

// The main window with four photo-like 1024 x 768 pictures, added from files the way the
// list adds them (at twice their size), then moved apart.
struct Page {
    explicit Page(PrinterDevice* printer) {
        bench::EnsureApplication();
        ScreenInfo::setOverride(QSize(1280, 1024));
        form = std::make_unique<TFrmPrinterMain>(printer, QStringList());
        form->show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        form->LoadOpenList(3975, 2887, QString());
        form->FLayoutPageWidth = 3990;
        form->FLayoutPageHeight = 2892;
        const Bitmap24 photo = bench::MakePhoto(1024, 768);
        const QPointF places[] = {{0, 0}, {1950, 0}, {0, 1400}, {1950, 1400}};
        for (int i = 0; i < 4; ++i) {
            const QString file = folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
            WriteJpegFile(QFile::encodeName(file).toStdString(), photo, 90);
            form->AddListedPicture(file);
            BitmapLayer* layer = form->Pictures().back().layer;
            layer->setLocation(QRectF(places[i], layer->location().size()));
            layers.push_back(layer);
        }
    }
    // False (with the reason set on state) unless the print window's preview holds the four.
    bool PreviewReady(benchmark::State& state) {
        form->FrmPrintMap->FormShow();
        const int count = form->FrmPrintMap->ImgView_PrintMap->layerCount();
        if (count == 4) return true;
        state.SkipWithError(("the preview holds " + std::to_string(count) + " layers, not 4").c_str());
        return false;
    }
    QTemporaryDir folder;
    std::unique_ptr<TFrmPrinterMain> form;
    std::vector<BitmapLayer*> layers;
};

// The preview bitmap rendered at scale 1, as "打印" does first.
void BM_PrintRenderPage(benchmark::State& state) {
    NullPrinter null;
    Page page(&null);
    if (!page.PreviewReady(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(page.form->FrmPrintMap->RenderPage().data());
}
BENCHMARK(BM_PrintRenderPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The linear stretch onto the 1200-dpi page in 1024 x 1024 tiles, tiles dropped; range(0) 1:
// with Grayscale chosen, the tiles made grey.
void BM_PrintStretchTiles(benchmark::State& state) {
    bench::EnsureApplication();
    const Bitmap32 canvas = ToBitmap32(bench::MakePhoto(3975, 2887));
    NullPrinter null;
    null.grey = state.range(0) == 1;
    const IntRect dest = FitToPage({0, 0, 3975, 2887}, {0, 0, null.page.width(), null.page.height()});
    for (auto _ : state) DrawStretchedTiles(null, canvas, dest);
    state.counters["dest_mpix"] = dest.width() * double(dest.height()) / 1e6;
}
BENCHMARK(BM_PrintStretchTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: copying the bytes of the stretched page once.
void BM_PrintFloorMemcpyPage(benchmark::State& state) {
    NullPrinter null;
    const IntRect dest = FitToPage({0, 0, 3975, 2887}, {0, 0, null.page.width(), null.page.height()});
    const std::size_t bytes = std::size_t(dest.width()) * dest.height() * 4;
    std::vector<char> a(bytes, 1), b(bytes, 0);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_PrintFloorMemcpyPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// "打印" to the job accepted by CUPS, the whole click; then its parts timed apart on the same
// page: the click with the page going to a PDF file (render, PDF drawing, no CUPS), and the
// submission of that PDF to CUPS.
void BM_PrintJobToCups(benchmark::State& state) {
    const QByteArray name = qgetenv("MIRVANE_BENCH_PRINTER");
    if (name.isEmpty()) {
        state.SkipWithError("MIRVANE_BENCH_PRINTER is not set");
        return;
    }
    bench::EnsureApplication();
    const std::unique_ptr<PrinterDevice> printer = CreateSystemPrinter();
    printer->setCurrentPrinter(QString::fromUtf8(name));
    Page page(printer.get());
    page.form->FHasPrinter = true;
    TFrmPrintMap* window = page.form->FrmPrintMap;
    if (!page.PreviewReady(state)) return;
    const PrintSettings toCups = printer->settings();
    PrintSettings toFile = toCups;
    toFile.outputFile = page.folder.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        printer->applySettings(toCups);
        auto t0 = Clock::now();
        double c0 = ThreadCpuMs();
        window->TeBtn_PrintOkClick();
        state.counters["job_ms"] = Ms(Clock::now() - t0);
        state.counters["job_cpu_ms"] = ThreadCpuMs() - c0;

        t0 = Clock::now();
        const Bitmap32 rendered = window->RenderPage();
        state.counters["render_ms"] = Ms(Clock::now() - t0);

        printer->applySettings(toFile);
        t0 = Clock::now();
        c0 = ThreadCpuMs();
        window->TeBtn_PrintOkClick();
        state.counters["pdf_ms"] = Ms(Clock::now() - t0);
        state.counters["pdf_cpu_ms"] = ThreadCpuMs() - c0;
        state.counters["pdf_mb"] = QFileInfo(toFile.outputFile).size() / 1e6;

        t0 = Clock::now();
        c0 = ThreadCpuMs();
        SubmitPdfToCups(toFile.outputFile, QStringLiteral("MirvaneV2.0Tavoset"), toCups);
        state.counters["submit_ms"] = Ms(Clock::now() - t0);
        state.counters["submit_cpu_ms"] = ThreadCpuMs() - c0;
    }
    printer->applySettings(toCups);
    state.counters["dpi"] = printer->resolution();
    state.counters["page_w"] = printer->pageSize().width();
    state.counters["page_h"] = printer->pageSize().height();
}
BENCHMARK(BM_PrintJobToCups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Resident memory in MB from /proc/self/status ("VmRSS", "VmHWM").
double StatusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(std::strlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Peak memory of "打印" (to a PDF file, the same drawing as a CUPS job) of a page covered by
// one 8000 x 6000 picture, against the page bitmap's own size.
void BM_PrintPeakMemory(benchmark::State& state) {
    bench::EnsureApplication();
    const std::unique_ptr<PrinterDevice> printer = CreateSystemPrinter();
    QTemporaryDir folder;
    PrintSettings toFile = printer->settings();
    toFile.printer.clear();
    toFile.outputFile = folder.filePath(QStringLiteral("page.pdf"));
    printer->applySettings(toFile);
    ScreenInfo::setOverride(QSize(1280, 1024));
    TFrmPrinterMain form(printer.get(), QStringList());
    form.show();
    form.LoadOpenList(3975, 2887, QString());
    form.FLayoutPageWidth = 3990;
    form.FLayoutPageHeight = 2892;
    form.FHasPrinter = true;
    const QString file = folder.filePath(QStringLiteral("big.jpg"));
    WriteJpegFile(QFile::encodeName(file).toStdString(), bench::MakePhoto(8000, 6000), 90);
    form.AddListedPicture(file);
    form.Pictures().back().layer->setLocation(QRectF(0, 0, 3975, 2887));
    form.FrmPrintMap->FormShow();
    for (auto _ : state) {
        // Resets the peak to the present size.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
            state.SkipWithError("cannot reset the peak in /proc/self/clear_refs");
            return;
        }
        clear.close();
        const double before = StatusMb("VmRSS:");
        form.FrmPrintMap->TeBtn_PrintOkClick();
        state.counters["peak_rise_mb"] = StatusMb("VmHWM:") - before;
    }
    state.counters["page_bitmap_mb"] = 3975.0 * 2887 * 4 / (1024.0 * 1024);
    state.counters["picture_mb"] = 8000.0 * 6000 * 4 / (1024.0 * 1024);
    state.counters["printer_page_mb"] =
        double(printer->pageSize().width()) * printer->pageSize().height() * 4 / (1024.0 * 1024);
}
BENCHMARK(BM_PrintPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

QMouseEvent Mouse(QEvent::Type type, QPointF pos, Qt::KeyboardModifiers mods) {
    return QMouseEvent(type, pos, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
}

// One drag step (mouse move plus the repaint it causes) at scale range(0)/100; range(1): 0
// moves the picture, 1 resizes it with Ctrl by its right edge.
void BM_DragStep(benchmark::State& state) {
    NullPrinter null;
    Page page(&null);
    ImageView* view = page.form->ImgView;
    const double scale = state.range(0) / 100.0;
    const bool resize = state.range(1) == 1;
    view->setScale(scale);
    BitmapLayer* target = page.layers[3];
    page.form->SelectLayer(target);
    // Bring the picture's right edge (or middle) into view.
    const QRectF r = target->location();
    const QPointF grip = resize ? QPointF(r.right() - 0.5 / scale, r.center().y()) : r.center();
    const QPointF centreWidget = QPointF(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
    const QPointF gripWidget = view->canvasToWidget(grip);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + int(gripWidget.x() - centreWidget.x()));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + int(gripWidget.y() - centreWidget.y()));
    const Qt::KeyboardModifiers mods = resize ? Qt::ControlModifier : Qt::NoModifier;
    QPointF pos = view->canvasToWidget(grip);
    auto press = Mouse(QEvent::MouseButtonPress, pos, mods);
    QApplication::sendEvent(view->viewport(), &press);
    view->viewport()->repaint();
    std::vector<double> wall, cpu;
    int i = 0;
    for (auto _ : state) {
        // Back and forth by 3 screen pixels so the picture stays in view.
        pos += QPointF((i++ / 20) % 2 ? -3 : 3, 0);
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        auto move = Mouse(QEvent::MouseMove, pos, mods);
        QApplication::sendEvent(view->viewport(), &move);
        view->viewport()->repaint();
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(1e3 * std::chrono::duration<double>(Clock::now() - t0).count());
    }
    auto release = Mouse(QEvent::MouseButtonRelease, pos, mods);
    QApplication::sendEvent(view->viewport(), &release);
    StepCounters(state, wall, cpu);
}
BENCHMARK(BM_DragStep)
    ->ArgsProduct({{15, 100, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

// Floor: repainting a bare Qt window of the page view's size.
void BM_DragFloorBareWindow(benchmark::State& state) {
    bench::EnsureApplication();
    QWidget bare;
    bare.resize(640, 540);
    bare.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        bare.repaint();
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(1e3 * std::chrono::duration<double>(Clock::now() - t0).count());
    }
    StepCounters(state, wall, cpu);
}
BENCHMARK(BM_DragFloorBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
