// Benchmarks of the picture core on an A4 page (3975 x 2887) and a screen-sized picture
// (804 x 600). In-place effects restore their input before each timed run (manual timing),
// so every run sees the same photo-like pixels.
//
// mirvane_bench --write-photo=FILE writes the big test picture as a 24-bit BMP and exits;
// compare.sh and tjbench runs use it, so every figure comes from the same pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/photo.h"
#include "core/codec.h"
#include "core/container.h"
#include "core/effects.h"
#include "core/picutil.h"
#include "core/transform.h"
#include "tests/core/samplefiles.h"

namespace {

using namespace mv;

// Photo tells the two sizes apart by width alone, so any size added here needs a width of its own;
// the big page holds 3975 * 3 * 2887 = 34,427,475 pixel bytes and the small picture 804 * 3 * 600
// = 1,447,200.
constexpr int kBigW = 3975, kBigH = 2887, kSmallW = 804, kSmallH = 600;

// Each photo is built on first use and then kept for the whole run, so generating it is never
// timed; the height argument is ignored and any width other than kBigW yields the small photo.
const Bitmap24& Photo(int w, int /*h*/) {
    static const Bitmap24 big = bench::MakePhoto(kBigW, kBigH);
    static const Bitmap24 small = bench::MakePhoto(kSmallW, kSmallH);
    return w == kBigW ? big : small;
}

// Counts pixel bytes as width * 3 * height, so every benchmark's throughput figure rests on the
// same byte count whatever byteCount() reports for the bitmap.
std::size_t PixelBytes(const Bitmap24& bmp) {
    return static_cast<std::size_t>(bmp.width()) * 3 * bmp.height();
}

// Times f(work) only; work is reset to the photo before each run.
void RunInPlace(benchmark::State& state, const std::function<void(Bitmap24&)>& f) {
    const Bitmap24& src = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The working copy is made once, outside the loop, so its allocation is not part of any run.
    Bitmap24 work = src;
    for (auto _ : state) {
        // The reset comes before the clock starts, so restoring the photo is excluded from the
        // manual time; work is a copy of src, so byteCount() covers both.
        std::memcpy(work.data(), src.data(), src.byteCount());
        const auto start = std::chrono::steady_clock::now();
        f(work);
        // Keeps the compiler from treating the writes to work as dead stores and dropping the
        // effect.
        benchmark::ClobberMemory();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Throughput is credited per run as the photo's pixel bytes, not the bytes the effect actually
    // touches.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(src)));
}

// Defines BM_<NAME> around RunInPlace, with CALL written against the working bitmap b, and
// registers it at both sizes with manual time; for example EFFECT_BENCH(Negative, Negative(b))
// yields BM_Negative, whose two runs are named by their Args.
#define EFFECT_BENCH(NAME, CALL)                      \
    void BM_##NAME(benchmark::State& state) {         \
        RunInPlace(state, [](Bitmap24& b) { CALL; }); \
    }                                                 \
    BENCHMARK(BM_##NAME)                              \
        ->Args({kBigW, kBigH})                        \
        ->Args({kSmallW, kSmallH})                    \
        ->UseManualTime()                             \
        ->Unit(benchmark::kMillisecond);

EFFECT_BENCH(Negative, Negative(b))
EFFECT_BENCH(GrayAverage, GrayAverage(b))
EFFECT_BENCH(GrayAverageCopy, GrayAverageCopy(b))
EFFECT_BENCH(GrayWeighted, GrayWeighted(b))
EFFECT_BENCH(GrayMax, GrayMax(b))
EFFECT_BENCH(AdjustBrightnessPlus10, AdjustBrightness(b, 10))
EFFECT_BENCH(AdjustBrightnessMinus10, AdjustBrightness(b, -10))
EFFECT_BENCH(AdjustBrightnessCopy, AdjustBrightnessCopy(b, 20))
EFFECT_BENCH(ChannelsGRB, ChannelsGRB(b))
EFFECT_BENCH(ChannelsGBR, ChannelsGBR(b))
EFFECT_BENCH(ChannelsBRG, ChannelsBRG(b))
EFFECT_BENCH(ChannelsBGR, ChannelsBGR(b))
EFFECT_BENCH(ChannelsRBG, ChannelsRBG(b))
EFFECT_BENCH(Tint, Tint(b, RgbColor(255, 255, 0)))
EFFECT_BENCH(AddRed, AddRed(b, 200))
EFFECT_BENCH(ReduceRed, ReduceRed(b))
EFFECT_BENCH(AddGreen, AddGreen(b))
EFFECT_BENCH(ReduceGreen, ReduceGreen(b))
EFFECT_BENCH(AddBlue, AddBlue(b, 200))
EFFECT_BENCH(ReduceBlue, ReduceBlue(b))
EFFECT_BENCH(OilPaint, OilPaint(b, 1234))
EFFECT_BENCH(ColorRelief, ColorRelief(b))
EFFECT_BENCH(AdjustContrast, AdjustContrast(b, 10))
EFFECT_BENCH(MirrorHorizontal, MirrorHorizontal(b))

// Into routines write a separate destination, like memcpy.
void BM_ColorBalanceInto(benchmark::State& state) {
    // The Into routines read a const source and write every run into the same destination, so no
    // reset is needed and the library's own timing measures the whole loop.
    const Bitmap24& src = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap24 dst(src.width(), src.height());
    for (auto _ : state) {
        ColorBalanceInto(src, dst, 20, 0, -20);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(src)));
}
BENCHMARK(BM_ColorBalanceInto)
    ->Args({kBigW, kBigH})
    ->Args({kSmallW, kSmallH})
    ->Unit(benchmark::kMillisecond);

void BM_ContrastInto(benchmark::State& state) {
    const Bitmap24& src = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap24 dst(src.width(), src.height());
    for (auto _ : state) {
        ContrastInto(src, dst, 30);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(src)));
}
BENCHMARK(BM_ContrastInto)
    ->Args({kBigW, kBigH})
    ->Args({kSmallW, kSmallH})
    ->Unit(benchmark::kMillisecond);

// The physical baseline: copying the same bytes.
void BM_Memcpy(benchmark::State& state) {
    const Bitmap24& src = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A plain byte buffer of the same byteCount(), so this floor copies exactly the bytes the
    // in-place effects restore.
    std::vector<uint8_t> dst(src.byteCount());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.byteCount());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(src)));
}
BENCHMARK(BM_Memcpy)->Args({kBigW, kBigH})->Args({kSmallW, kSmallH})->Unit(benchmark::kMillisecond);

void BM_MaskToAlpha(benchmark::State& state) {
    // The mask is the photo turned grey and widened to 32 bits, all done once before the loop;
    // only MaskToAlpha on the picture is timed.
    const Bitmap24& src = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap32 picture = ToBitmap32(src);
    Bitmap24 grey = src;
    GrayAverage(grey);
    const Bitmap32 mask = ToBitmap32(grey);
    for (auto _ : state) {
        MaskToAlpha(picture, mask);
        benchmark::ClobberMemory();
    }
    // Bytes are counted as 4 per mask pixel, the size of one 32-bit bitmap.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mask.pixelCount() * 4));
}
BENCHMARK(BM_MaskToAlpha)
    ->Args({kBigW, kBigH})
    ->Args({kSmallW, kSmallH})
    ->Unit(benchmark::kMillisecond);

void BM_ToBitmap32(benchmark::State& state) {
    const Bitmap24& src = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Each run allocates and fills a new 32-bit bitmap, so the allocation is part of the figure;
    // DoNotOptimize keeps the result from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(ToBitmap32(src));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(src)));
}
BENCHMARK(BM_ToBitmap32)
    ->Args({kBigW, kBigH})
    ->Args({kSmallW, kSmallH})
    ->Unit(benchmark::kMillisecond);

void BM_ToBitmap24(benchmark::State& state) {
    // The 32-bit source is made outside the loop; throughput is credited as 3 bytes per pixel, the
    // size of the 24-bit output.
    const Bitmap32 src =
        ToBitmap32(Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(ToBitmap24(src));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.pixelCount() * 3));
}
BENCHMARK(BM_ToBitmap24)
    ->Args({kBigW, kBigH})
    ->Args({kSmallW, kSmallH})
    ->Unit(benchmark::kMillisecond);

void BM_StretchNearest(benchmark::State& state) {
    // Upscales a 1024 x 768 picture to 1920 x 1080; throughput counts the output, 1920 * 1080 * 4
    // = 8,294,400 bytes per run.
    const Bitmap32 src = ToBitmap32(bench::MakePhoto(1024, 768));
    for (auto _ : state) benchmark::DoNotOptimize(StretchNearest(src, 1920, 1080));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 1920 * 1080 * 4));
}
BENCHMARK(BM_StretchNearest)->Unit(benchmark::kMillisecond);

void BM_JpegDecode(benchmark::State& state) {
    // The JPEG is encoded once at quality 90 before timing; throughput counts the decoded pixel
    // bytes, while the jpeg_bytes counter reports the compressed size.
    const std::vector<uint8_t> jpeg = EncodeJpeg(Photo(kBigW, kBigH), 90);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(jpeg.data(), jpeg.size()));
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * PixelBytes(Photo(kBigW, kBigH))));
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

void BM_JpegEncode(benchmark::State& state) {
    const Bitmap24& src = Photo(kBigW, kBigH);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(src, 90));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(src)));
}
BENCHMARK(BM_JpegEncode)->Unit(benchmark::kMillisecond);

// The photo as an 8-bit file with a 3-3-2 palette of 256 colours.
std::vector<uint8_t> Bmp8(const Bitmap24& src) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 3975 gives (3975 + 3) / 4 * 4 =
    // 3976. offBits is the 14-byte file header plus the 40-byte info header plus 256 four-byte
    // palette entries.
    const std::size_t stride = (static_cast<std::size_t>(src.width()) + 3) / 4 * 4;
    const std::size_t offBits = 14 + 40 + 1024;
    std::vector<uint8_t> file(offBits + stride * src.height());
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    // Little-endian header fields: file size at 2, pixel offset at 10, header size at 14, width
    // and height at 18 and 22, and planes = 1 with 8 bits per pixel packed into one word at 26.
    // Compression at 30 stays 0 because the vector starts zeroed.
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, offBits);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(src.width()));
    put32(22, static_cast<uint32_t>(src.height()));
    put32(26, 1 | (8 << 16));
    // Palette index bits are red 7-5, green 4-2 and blue 1-0, each widened to 0-255: i = 255 gives
    // 7 * 255 / 7 = 255 red and green and 3 * 85 = 255 blue. Red sits in bits 16-23, so the bytes
    // are stored blue, green, red, 0.
    for (uint32_t i = 0; i < 256; ++i)
        put32(54 + 4 * i,
              ((i >> 5) * 255 / 7) << 16 | ((i >> 2 & 7) * 255 / 7) << 8 | (i & 3) * 85);
    for (int y = 0; y < src.height(); ++y) {
        const uint8_t* s = src.row(y);
        // The height is positive, so rows are stored bottom-up and picture row y goes to file row
        // height-1-y; the padding bytes stay zero.
        uint8_t* d = file.data() + offBits + (src.height() - 1 - y) * stride;
        for (int x = 0; x < src.width(); ++x, s += 3)
            d[x] = (s[2] & 0xE0) | (s[1] >> 5) << 2 | s[0] >> 6;
    }
    return file;
}

// The 8-bit file's rows as RLE8: runs of three and more, the rest as absolute runs.
std::vector<uint8_t> Rle8(const std::vector<uint8_t>& bmp8, int w, int h) {
    const std::size_t offBits = 14 + 40 + 1024;
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
    // Keeps the headers and palette of the 8-bit file and reads its rows in stored order, which is
    // also the order RLE8 stores them.
    std::vector<uint8_t> file(bmp8.begin(), bmp8.begin() + static_cast<long>(offBits));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = bmp8.data() + offBits + static_cast<std::size_t>(y) * stride;
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
            // An encoded run (count, value) is written for three or more equal pixels, or one
            // pixel at a time when fewer than three remain in the row.
            if (run >= 3 || w - x < 3) {
                const int n = run >= 3 ? run : 1;
                file.push_back(static_cast<uint8_t>(n));
                file.push_back(row[x]);
                x += n;
                continue;
            }
            // Absolute mode gathers literal pixels up to the next run of three, at most 255. Its
            // count must be at least 3, because 0 followed by 0, 1 or 2 are escape codes. Trace
            // for row 5,5,7,7,7: the scan stops at n = 2, which is raised to 3, giving 0,3,5,5,7
            // plus one pad byte; the remaining 7,7 then become two one-pixel runs, 1,7 and 1,7.
            int n = 0;  // up to the next run of three
            while (x + n < w && n < 255 &&
                   !(x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]))
                ++n;
            if (n < 3) n = std::min(3, w - x);
            file.push_back(0);
            file.push_back(static_cast<uint8_t>(n));
            file.insert(file.end(), row + x, row + x + n);
            // Absolute data is padded to an even length.
            if (n & 1) file.push_back(0);
            x += n;
        }
        file.push_back(0);  // end of line
        file.push_back(0);
    }
    file.push_back(0);  // end of picture
    file.push_back(1);
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(2, static_cast<uint32_t>(file.size()));
    // Sets compression at offset 30 to 1 (RLE8) and the image size at 34 to the encoded bytes; the
    // file size at 2 is rewritten too, because the headers were copied from the uncompressed file.
    put32(30, 1);
    put32(34, static_cast<uint32_t>(file.size() - offBits));
    return file;
}

// Arg: the file's kind (8 with a palette, 1 for the same as RLE8, or 24) and the decoder
// (32 for ARGB, 24 for the 24-bit bitmap).
void BM_BmpDecode(benchmark::State& state) {
    const Bitmap24& photo = Photo(kBigW, kBigH);
    // The file is built once per argument pair, outside timing. Any kind other than 24 or 8 is
    // taken as RLE8.
    const std::vector<uint8_t> file = state.range(0) == 24  ? EncodeBmp24(photo)
                                      : state.range(0) == 8 ? Bmp8(photo)
                                                            : Rle8(Bmp8(photo), kBigW, kBigH);
    for (auto _ : state) {
        if (state.range(1) == 32)
            benchmark::DoNotOptimize(DecodeBmp(file.data(), file.size()));
        else
            benchmark::DoNotOptimize(DecodeBmp24(file.data(), file.size()));
    }
    // Throughput is credited per input file byte, so the 24-bit, 8-bit and RLE8 figures rest on
    // different byte counts.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
// Three file kinds times two decoders gives six runs.
BENCHMARK(BM_BmpDecode)
    ->ArgsProduct({{8, 1, 24}, {32, 24}})
    ->ArgNames({"bits", "out"})
    ->Unit(benchmark::kMillisecond);

// Floor: writing the decoded page's 32-bit pixels once.
void BM_FloorBmpPage(benchmark::State& state) {
    // 3975 * 2887 * 4 = 45,903,300 bytes: the size of the page once decoded to 32 bits.
    const std::size_t bytes = std::size_t{kBigW} * kBigH * 4;
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorBmpPage)->Unit(benchmark::kMillisecond);

void BM_BmpEncode(benchmark::State& state) {
    const Bitmap24& src = Photo(kBigW, kBigH);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp24(src));
    // Unlike the effects above, this credits byteCount() rather than PixelBytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.byteCount()));
}
BENCHMARK(BM_BmpEncode)->Unit(benchmark::kMillisecond);

// A 4000 x 3000 phone photo turned upright after decoding, by its Exif orientation (the
// argument), against copying the same 32-bit pixels; the stored pixels are handed over as
// the decoder hands them, so only the turn is timed.
constexpr int kPhoneW = 4000, kPhoneH = 3000;

const Bitmap32& PhonePhoto() {
    // 4000 * 3000 * 4 = 48,000,000 bytes, built once and shared by the phone benchmarks.
    static const Bitmap32 photo = ToBitmap32(bench::MakePhoto(kPhoneW, kPhoneH));
    return photo;
}

void BM_PhoneMemcpy32(benchmark::State& state) {
    const Bitmap32& src = PhonePhoto();
    Bitmap32 dst(src.width(), src.height());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.pixelCount() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.pixelCount() * 4));
}
BENCHMARK(BM_PhoneMemcpy32)->Unit(benchmark::kMillisecond);

void BM_PhoneUpright(benchmark::State& state) {
    const Bitmap32& src = PhonePhoto();
    const int orientation = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Upright takes the bitmap by move, so each run copies the stored pixels first; the copy
        // falls outside the manual time.
        Bitmap32 stored = src;
        const auto start = std::chrono::steady_clock::now();
        Bitmap32 upright = Upright(std::move(stored), orientation);
        benchmark::DoNotOptimize(upright.data());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.pixelCount() * 4));
}
// Orientations 2 to 8 only; Exif orientation 1 means the picture is already upright.
BENCHMARK(BM_PhoneUpright)->DenseRange(2, 8)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole read: a 4000 x 3000 JPEG decoded as stored (1) and upright (6).
void BM_PhoneJpegDecode(benchmark::State& state) {
    // The plain JPEG is encoded once and shared by both arguments; only the APP1 Exif block
    // carrying the orientation differs between them.
    static const std::vector<uint8_t> plain = EncodeJpeg(ToBitmap24(PhonePhoto()), 90);
    const std::vector<uint8_t> jpeg =
        samples::WithApp1(plain, samples::ExifBlock(static_cast<int>(state.range(0)), true));
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg32(jpeg.data(), jpeg.size()));
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * PhonePhoto().pixelCount() * 4));
}
BENCHMARK(BM_PhoneJpegDecode)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// Extracting a 2 MB entry to a file (read, temporary file, rename).
void BM_ContainerExtract(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The folder name carries the process id, so two benchmark processes running at once do not
    // share files.
    const fs::path dir = fs::temp_directory_path() / ("mvbench" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> data(2 * 1024 * 1024);
    // Fills the entry with a varying byte pattern rather than zeros.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    const std::string file = (dir / "bench.vlix").string(), out = (dir / "temp.jpg").string();
    WriteContainer(file, {{"small.txt", {1, 2, 3}}, {"picture.jpg", data}});
    {
        const Tmirvane container(file);
        // Index 1 is the second entry written, the 2 MB one; every run extracts it to the same
        // output path.
        for (auto _ : state) container.ExtractToFile(1, out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    fs::remove_all(dir);
}
BENCHMARK(BM_ContainerExtract)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string flag = "--write-photo=";
    // --write-photo= is looked for before benchmark::Initialize, because the unrecognised-argument
    // check below would otherwise reject it and end with 1; the path is the text after the "=".
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0) {
            try {
                WriteBmp24File(argv[i] + flag.size(), Photo(kBigW, kBigH));
                return 0;
            } catch (const std::exception& e) {
                // A failed write prints the exception message and exits with 1 without running any
                // benchmark.
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    // Anything the library did not consume is an unknown argument, and the program ends with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
