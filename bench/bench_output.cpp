// Benchmarks of the studio's output: flattening a 1920 x 1080 edit view with four layers and
// saving it as JPEG, and the camera's way from a test-pattern frame to the sticker canvas.
// Floors from the same run: memcpy of the view's pixels, the JPEG encoder alone, and a bare
// Qt widget repainting a camera-sized picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/photo.h"
#include "bench/qtbench.h"
#include "core/codec.h"
#include "core/savepicture.h"
#include "platform/capturedevice.h"
#include "platform/imageview.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace {

using namespace mv;
namespace fs = std::filesystem;

constexpr int kW = 1920, kH = 1080;

void App() { bench::EnsureApplication(); }

// A scratch folder as the current folder, so "temp.bmp" and "Temp/" land there.
struct ScratchFolder {
    fs::path dir = fs::temp_directory_path() / ("mvbench-out-" + std::to_string(::getpid()));
    fs::path previous = fs::current_path();
    ScratchFolder() {
        fs::create_directories(dir / "Temp");
        fs::current_path(dir);
    }
    ~ScratchFolder() {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

Bitmap32 Masked(int w, int h, uint32_t colour) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < w / 10 || x >= w - w / 10 || y < h / 10 || y >= h - h / 10;
            b.at(x, y) = edge ? colour : ((x ^ y) & 64 ? (colour & 0x00FFFFFF) | 0x80000000 : 0);
        }
    return b;
}

// The landscape edit view of a 1920 x 1080 screen: photo, frame, stamp and text layers.
struct FlattenFixture {
    FlattenFixture() {
        App();
        form = std::make_unique<TfrmBasicMainForm_Action>();
        ImageView* v = form->ImgView_Main_Edit_Img;
        v->setCanvasSize(kW, kH, 0xFFFFFFFF);
        auto add = [v](Bitmap32 b, QRectF where) {
            auto* l = v->addLayer<BitmapLayer>();
            l->setBitmap(std::move(b));
            l->setDrawMode(BitmapLayer::DrawMode::Blend);
            l->setLocation(where);
            l->setScaled(true);
            return l;
        };
        form->FHengPicLayer = add(ToBitmap32(bench::MakePhoto(1507, 1125)), QRectF(206, 118, 1507, 844));
        form->FHengFrmLayer = add(Masked(kW, kH, 0xFF3060C0), QRectF(0, 0, kW, kH));
        form->FHengYZhLayer = add(Masked(400, 300, 0xFFC03030), QRectF(1400, 700, 400, 300));
        form->FHengTextLayer = add(Masked(600, 100, 0xFF20A020), QRectF(100, 900, 600, 100));
        form->SelectHengLayer(form->FHengYZhLayer);
    }
    ScratchFolder scratch;
    std::unique_ptr<TfrmBasicMainForm_Action> form;
};

// The whole command after the dialog: flatten (render, background, "temp.bmp"), JPEG file,
// background back to white.
void BM_FlattenSaveJpeg1080p(benchmark::State& state) {
    FlattenFixture fx;
    ImageView* v = fx.form->ImgView_Main_Edit_Img;
    for (auto _ : state) {
        fx.form->FlattenViewToFile(v);
        SavePictureFile("saved.jpg", v->bitmap());
        TfrmBasicMainForm_Action::ClearToWhite(v);
    }
}
BENCHMARK(BM_FlattenSaveJpeg1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where it goes: the render, the 32-bit "temp.bmp", the JPEG.
void BM_Part_RenderView1080p(benchmark::State& state) {
    FlattenFixture fx;
    for (auto _ : state) benchmark::DoNotOptimize(fx.form->ImgView_Main_Edit_Img->renderToBitmap());
}
BENCHMARK(BM_Part_RenderView1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Part_WriteTempBmp1080p(benchmark::State& state) {
    FlattenFixture fx;
    const Bitmap32 flat = fx.form->ImgView_Main_Edit_Img->renderToBitmap();
    for (auto _ : state) WriteBmp32File(files::TempBmp.name, flat);
}
BENCHMARK(BM_Part_WriteTempBmp1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Part_SaveJpegFile1080p(benchmark::State& state) {
    FlattenFixture fx;
    const Bitmap32 flat = fx.form->ImgView_Main_Edit_Img->renderToBitmap();
    for (auto _ : state) SavePictureFile("saved.jpg", flat);
}
BENCHMARK(BM_Part_SaveJpegFile1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floors: copying the view's pixels once, and the JPEG encoder on 24-bit pixels in memory.
void BM_Floor_Memcpy1080p(benchmark::State& state) {
    std::vector<uint32_t> a(std::size_t(kW) * kH, 0xFF808080u), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_Memcpy1080p)->Unit(benchmark::kMillisecond);

void BM_Floor_EncodeJpeg1080p(benchmark::State& state) {
    FlattenFixture fx;
    const Bitmap24 flat = ToBitmap24(fx.form->ImgView_Main_Edit_Img->renderToBitmap());
    for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(flat, 90));
}
BENCHMARK(BM_Floor_EncodeJpeg1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

// The camera: 200 grabs of the 100 ms timer on the test pattern, each followed by the
// canvas repaint. Latency is from the frame's capture time to the repainted canvas.
void BM_CameraFrameToScreen(benchmark::State& state) {
    App();
    ScratchFolder scratch;
    TfrmBasicMainForm_Action form;
    form.Img_DTT_Main->setCanvasSize(320, 240, 0xFFFFFFFF);
    form.Img_DTT_Main->setScale(1.2);
    form.FDTTPicLayer = form.Img_DTT_Main->addLayer<BitmapLayer>();
    form.FDTTPicLayer->setLocation(QRectF(0, 0, 320, 240));
    form.FDTTPicLayer->setScaled(true);
    form.resize(1024, 768);
    form.show();
    form.TePgCon_Main->setCurrentWidget(form.TeTabSheet_DTT);
    TestPatternDevice* device = nullptr;
    form.CaptureFactory = [&] {
        auto d = std::make_unique<TestPatternDevice>();
        device = d.get();
        return d;
    };
    // Timed by hand around the real handler, so the timer's own ticks are not counted.
    form.Tme_DTT->disconnect();
    QWidget* screen = form.Img_DTT_Main->viewport();
    std::vector<double> latency, gui;
    for (auto _ : state) {
        latency.clear();
        gui.clear();
        form.TeBtn_DTT_StartClick();
        QEventLoop loop;
        QObject::connect(form.Tme_DTT, &QTimer::timeout, &loop, [&] {
            QElapsedTimer t;
            t.start();
            form.Tme_DTTTimer();
            const qint64 frameMs = device->latestFrameTimeMs();
            screen->repaint();  // what the next paint event does, now
            gui.push_back(t.nsecsElapsed() / 1e6);
            latency.push_back(double(MonotonicMs() - frameMs));
            if (latency.size() == 200) loop.quit();
        });
        loop.exec();
        form.TeBtn_DTT_EndClick();
    }
    auto pct = [](std::vector<double> v, double p) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(p * (v.size() - 1) + 0.5))];
    };
    state.counters["latency_median_ms"] = pct(latency, 0.5);
    state.counters["latency_p95_ms"] = pct(latency, 0.95);
    state.counters["gui_median_ms"] = pct(gui, 0.5);
    state.counters["gui_p95_ms"] = pct(gui, 0.95);
}
BENCHMARK(BM_CameraFrameToScreen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor for the grab: a bare widget showing a new 640 x 480 picture at the canvas size.
class BareView : public QWidget {
public:
    QImage image;
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(QRect(0, 0, 384, 288), image);
    }
};

void BM_Floor_BareWindowFrame(benchmark::State& state) {
    App();
    BareView view;
    view.resize(400, 300);
    view.show();
    qint64 n = 0;
    for (auto _ : state) {
        view.image = TestPatternDevice::Pattern(n++);
        view.repaint();
    }
}
BENCHMARK(BM_Floor_BareWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
