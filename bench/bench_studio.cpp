// Benchmarks of the studio's frame apply, thumbnail page turn and photo opening, offscreen,
// each against a floor measured in the same run (memcpy of the bytes the step produces;
// libjpeg's own decode of the same file).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE.
#include <jpeglib.h>

#include "bench/photo.h"
#include "bench/qtbench.h"
#include "core/codec.h"
#include "core/container.h"
#include "core/picutil.h"
#include "core/table.h"
#include "platform/imageview.h"
#include "platform/messagebox.h"
#include "studio/basicmainform_action.h"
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

// ---- opening a photo from the picture list ----
//
// A high-detail JPEG opened by the landscape list's double-click (decode, cache, stretch to
// the 804 x 600 picture layer of a 1280-wide screen), interleaved in each iteration with
// libjpeg decoding the same file: djpeg at the scale the studio chooses and whole, and the
// same two decodes in this process (no process start, no output file). Medians in
// milliseconds; the RSS that the open adds and its peak, in MB, from the first open of a
// fresh window. "as_before" is the road before the scaled decode: the whole picture read,
// kept in the cache and stretched.

constexpr int kLayerCover = 804;  // both picture layers of a screen at least 1024 wide

struct PhotoFiles {
    TempFolder dir;
    std::map<std::pair<int, int>, std::string> made;
    const std::string& Get(int w, int h) {
        auto& name = made[{w, h}];
        if (name.empty()) {
            name = (dir.path / ("photo" + std::to_string(w) + "x" + std::to_string(h) + ".jpg"))
                       .string();
            WriteJpegFile(name, bench::MakePhoto(w, h));
        }
        return name;
    }
};

PhotoFiles& Photos() {
    static PhotoFiles files;
    return files;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Resident and peak resident memory of this process, in MB.
struct Rss {
    double now = 0, peak = 0;
};

Rss ReadRss() {
    std::ifstream status("/proc/self/status");
    Rss r;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) r.now = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) r.peak = std::stod(line.substr(6)) / 1024;
    }
    return r;
}

// The peak restarts from the present RSS.
void ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// djpeg with these arguments, output to /dev/null; wall time in ms.
double RunDjpeg(std::vector<std::string> args) {
    args.insert(args.begin(), "djpeg");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawnp(&pid, "djpeg", &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    const double ms = MsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    return ran ? ms : -1;
}

// libjpeg alone at m/8, its defaults otherwise (RGB out, accurate IDCT), rows to one buffer.
double LibjpegDecodeMs(const std::string& file, int m) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return -1;
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    info.scale_num = static_cast<unsigned>(m);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> pixels(std::size_t(info.output_width) * info.output_components *
                                info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * info.output_width *
                                           info.output_components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.data());
    return MsSince(start);
}

// The main window as far as opening needs it: the landscape view of a 1280 x 1024 screen
// with its picture layer, the photo in the landscape list.
struct OpenWindow {
    TfrmBasicMainForm_Action form;
    QListWidgetItem* item = nullptr;
    QString error;
    explicit OpenWindow(const std::string& file) {
        MessageBox::setHook([this](MessageBox::Kind, const QString& text) {
            error = text;
            return 1;
        });
        form.FScreenWidth = form.FCanvasWidth = 1280;
        form.FScreenHeight = form.FCanvasHeight = 1024;
        ImageView* v = form.ImgView_Main_Edit_Img;
        v->setCanvasSize(1280, 1024, 0xFFFFFFFF);
        form.FHengPicLayer = v->addLayer<BitmapLayer>();
        form.FHengPicLayer->setScaled(true);
        item = new QListWidgetItem(QString::fromStdString(file), form.TePic_Main_list);
        item->setSelected(true);
    }
    ~OpenWindow() { MessageBox::setHook(nullptr); }
    // The double-click; an error the window reports ends the benchmark.
    void Open(benchmark::State& state) {
        form.FPictureCache.clear();
        emit form.TePic_Main_list->itemDoubleClicked(item);
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    }
};

void BM_OpenPhotoFromList(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string& file = Photos().Get(w, h);
    const int m = JpegScaleFor(w, h, kLayerCover, kLayerCover);
    bench::EnsureApplication();
    const std::string scale = std::to_string(m) + "/8";
    std::vector<double> open, asBefore, djpegScaled, djpegWhole, libScaled, libWhole;
    Rss added, addedBefore;
    {
        // Memory: the first open of a fresh window, and the road before.
        OpenWindow fresh(file);
        const Rss before = ReadRss();
        ResetPeak();
        fresh.Open(state);
        const Rss after = ReadRss();
        added = {after.now - before.now, after.peak - before.now};
        if (fresh.form.FHengPicLayer->bitmap().width() != 804) state.SkipWithError("not opened");
    }
    {
        const Rss before = ReadRss();
        ResetPeak();
        const Bitmap32 whole = ReadPictureFile(file);
        const Bitmap32 layer = StretchNearest(whole, 804, 600);
        const Rss after = ReadRss();
        addedBefore = {after.now - before.now, after.peak - before.now};
    }
    OpenWindow window(file);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window.Open(state);
        open.push_back(MsSince(start));
        state.SetIterationTime(open.back() / 1000);

        start = std::chrono::steady_clock::now();
        {
            const Bitmap32 whole = ReadPictureFile(file);
            window.form.FHengPicLayer->setBitmap(StretchNearest(whole, 804, 600));
        }
        asBefore.push_back(MsSince(start));
        djpegScaled.push_back(RunDjpeg({"-scale", scale, file}));
        djpegWhole.push_back(RunDjpeg({file}));
        libScaled.push_back(LibjpegDecodeMs(file, m));
        libWhole.push_back(LibjpegDecodeMs(file, 8));
    }
    const double djpegStart = [&] {
        std::vector<double> t;
        const std::string& tiny = Photos().Get(8, 8);
        for (int i = 0; i < 5; ++i) t.push_back(RunDjpeg({tiny}));
        return Median(t);
    }();
    state.counters["scale_of_8"] = m;
    state.counters["open_ms"] = Median(open);
    state.counters["as_before_ms"] = Median(asBefore);
    state.counters["djpeg_scaled_ms"] = Median(djpegScaled);
    state.counters["djpeg_whole_ms"] = Median(djpegWhole);
    state.counters["djpeg_8x8_ms"] = djpegStart;  // process start and exit alone
    state.counters["libjpeg_scaled_ms"] = Median(libScaled);
    state.counters["libjpeg_whole_ms"] = Median(libWhole);
    state.counters["open_per_djpeg_scaled"] = Median(open) / Median(djpegScaled);
    state.counters["open_per_libjpeg_scaled"] = Median(open) / Median(libScaled);
    state.counters["rss_added_MB"] = added.now;
    state.counters["peak_added_MB"] = added.peak;
    state.counters["as_before_rss_added_MB"] = addedBefore.now;
    state.counters["as_before_peak_added_MB"] = addedBefore.peak;
}
BENCHMARK(BM_OpenPhotoFromList)
    ->Args({4000, 3000})
    ->Args({10000, 8000})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
