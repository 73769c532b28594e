// Benchmarks of the studio's frame apply and thumbnail page turn, offscreen, each against
// a floor measured in the same run (memcpy of the bytes the step produces).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/photo.h"
#include "bench/qtbench.h"
#include "core/codec.h"
#include "core/container.h"
#include "core/picutil.h"
#include "core/table.h"
#include "platform/imageview.h"
#include "studio/thumbbrowser.h"

namespace {

using namespace mv;
namespace fs = std::filesystem;

using bench::EnsureApplication;

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("mvbench-studio" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// A frame and its grey mask, 1920 x 1080 JPEGs, as two container entries.
struct FrameSet {
    TempFolder dir;
    std::unique_ptr<Tmirvane> pics, masks;
    FrameSet() {
        const Bitmap24 photo = bench::MakePhoto(1920, 1080);
        Bitmap24 grey(1920, 1080);
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) grey.setRgb(x, y, ((x / 8 + y / 8) % 256) * 0x010101u);
        const std::string p = (dir.path / "Frame.vlix").string();
        const std::string m = (dir.path / "Frame_M.vlix").string();
        WriteContainer(p, {{"01.jpg", EncodeJpeg(photo)}});
        WriteContainer(m, {{"01_M.jpg", EncodeJpeg(grey)}});
        pics = std::make_unique<Tmirvane>(p);
        masks = std::make_unique<Tmirvane>(m);
    }
};

// Entries read, two decodes, stretch (none needed at this size), mask, layer set.
void BM_FrameApply1080(benchmark::State& state) {
    EnsureApplication();
    FrameSet set;
    ImageView view;
    view.setCanvasSize(1920, 1080, 0xFFFFFFFF);
    auto* layer = view.addLayer<BitmapLayer>();
    for (auto _ : state) {
        Bitmap32 frame = LoadMaskedFrame(set.pics->ReadEntry(0), set.masks->ReadEntry(0), 1920, 1080);
        layer->setBitmap(std::move(frame));
    }
}
BENCHMARK(BM_FrameApply1080)->Unit(benchmark::kMillisecond);

// Floor: copying the bytes of the finished 1920 x 1080 frame once.
void BM_FloorMemcpyFrame1080(benchmark::State& state) {
    const std::size_t bytes = std::size_t{1920} * 1080 * 4;
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FloorMemcpyFrame1080)->Unit(benchmark::kMillisecond);

// A page turn of the landscape frames: 11 thumbnails (68 x 51 JPEGs) read, decoded and shown.
void BM_FramePageTurn(benchmark::State& state) {
    EnsureApplication();
    TempFolder dir;
    const std::string file = (dir.path / "Thumbs.vlix").string();
    std::vector<ContainerEntry> entries;
    std::string index;
    for (int i = 0; i < 22; ++i) {
        entries.push_back({"t.jpg", EncodeJpeg(bench::MakePhoto(68 + i % 3, 51))});
        index += "No=" + std::to_string(i + 1) + "#FName=frame" + std::to_string(i + 1) + "\r\n";
    }
    WriteContainer(file, entries);
    const Tmirvane thumbs(file);
    MemTable table;
    DataSource source;
    TrsDBasicControlHandler().BuildDataSet(&table, &source, TableFieldsScript().get());
    LoadIndexText(table, index);
    QWidget sheet;
    int page = 1, hover = 0, chosen = 0;
    ThumbBrowser browser(ThumbRowOf(kFrm),
                         {[&] { return &table; }, [&] { return &table; },
                          [&] { return const_cast<Tmirvane*>(&thumbs); }, &page, &hover, &chosen},
                         &sheet);
    int n = 1;
    for (auto _ : state) {
        browser.ShowPage(n);
        n = 3 - n;
    }
}
BENCHMARK(BM_FramePageTurn)->Unit(benchmark::kMillisecond);

// The bytes one page turn decodes into, copied.
void BM_FloorMemcpyPage(benchmark::State& state) {
    const std::size_t bytes = std::size_t{11} * 68 * 51 * 4;
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorMemcpyPage)->Unit(benchmark::kMicrosecond);

}  // namespace
