// JPEG through libjpeg with an error manager that turns errors into exceptions, BMP by hand,
// and the whole-file helpers.
#include "core/codec.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// After <cstdio>: jpeglib.h uses FILE.
#include <jerror.h>
#include <jpeglib.h>

#include "core/errors.h"
#include "core/exif.h"
#include "core/transform.h"

namespace mv {

namespace {

// ---------------------------------------------------------------------------------------
// JPEG
//
// libjpeg reports errors through error_exit, which must not return. We leave through
// longjmp, so every function that calls setjmp below holds only plain C data and calls only
// libjpeg: no C++ object with a destructor is ever skipped. The exceptions are thrown by the
// callers once those functions have returned false.

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings about truncated or corrupt data are errors: a picture with grey or garbled parts
// must not pass for a good one. Harmless ones are ignored, as is trace output.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_BOGUS_ICC:
        case JWRN_ADOBE_XFORM:
        case JWRN_JFIF_MAJOR:
            ++info->err->num_warnings;
            return;
        default:
            OnJpegError(info);
    }
}

void InstallErrorManager(JpegErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = OnJpegMessage;
    err.message[0] = '\0';
}

// A progressive file may hold any number of scans, each a pass over the whole coefficient
// buffer: a small file of thousands of scans keeps the decoder busy for minutes. Real
// encoders write about ten.
constexpr int kMaxJpegScans = 256;

void OnJpegProgress(j_common_ptr info) {
    const int scans = reinterpret_cast<j_decompress_ptr>(info)->input_scan_number;
    if (scans <= kMaxJpegScans) return;
    auto* err = reinterpret_cast<JpegErrorManager*>(info->err);
    std::snprintf(err->message, sizeof err->message, "Too many scans (more than %d)",
                  kMaxJpegScans);
    std::longjmp(err->jump, 1);
}

struct JpegDecoder {
    jpeg_decompress_struct info{};  // zeroed, so destroying it is safe at any stage
    JpegErrorManager err{};
    jpeg_progress_mgr progress{};
    ~JpegDecoder() { jpeg_destroy_decompress(&info); }
};

// space is the bitmap's own byte order (B, G, R or B, G, R, A with alpha 255), so the pixels
// go straight into its rows; the rest are libjpeg's defaults (accurate integer IDCT, smooth
// upsampling, block smoothing).
// Compressed data in memory, or a file read in blocks as libjpeg asks for them: a
// progressive file is taken whole into the coefficient buffer before any pixel comes out,
// so a copy of the file would only add to the peak.
struct JpegInput {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = nullptr;
};

bool ReadJpegHeader(JpegDecoder& d, const JpegInput& in, J_COLOR_SPACE space) {
    InstallErrorManager(d.err);
    d.info.err = &d.err.pub;
    if (setjmp(d.err.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.progress.progress_monitor = OnJpegProgress;
    d.info.progress = &d.progress;
    if (in.file != nullptr)
        jpeg_stdio_src(&d.info, in.file);
    else
        jpeg_mem_src(&d.info, in.data, static_cast<unsigned long>(in.size));
    // APP1 blocks are kept for the Exif orientation; a segment holds at most 64 KiB.
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = space;
    return true;
}

bool ReadJpegPixels(JpegDecoder& d, JSAMPROW* rows, JDIMENSION width, JDIMENSION height,
                    int components) {
    if (setjmp(d.err.jump)) return false;
    jpeg_start_decompress(&d.info);
    if (d.info.output_width != width || d.info.output_height != height ||
        d.info.output_components != components) {
        std::snprintf(d.err.message, sizeof d.err.message, "Unexpected JPEG output format");
        return false;
    }
    while (d.info.output_scanline < height) {
        jpeg_read_scanlines(&d.info, rows + d.info.output_scanline,
                            height - d.info.output_scanline);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// The orientation of the first Exif block among the APP1 segments; 1 without one.
int JpegOrientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 ||
            std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        return ExifOrientation(m->data, m->data_length);
    }
    return kOrientationUpright;
}

// The 24-bit decoders' pictures are turned through the 32-bit turns: only files with an
// orientation pay for it.
Bitmap32 TurnUpright(Bitmap32 stored, int orientation) {
    return Upright(std::move(stored), orientation);
}
Bitmap24 TurnUpright(Bitmap24 stored, int orientation) {
    if (orientation == kOrientationUpright) return stored;
    return ToBitmap24(Upright(ToBitmap32(stored), orientation));
}

// Compressed data go to one malloc'ed buffer that grows with realloc.
struct JpegSink {
    jpeg_destination_mgr pub;
    unsigned char* buffer;
    std::size_t capacity;
    std::size_t used;
};

void SinkInit(j_compress_ptr info) {
    auto* sink = reinterpret_cast<JpegSink*>(info->dest);
    sink->pub.next_output_byte = sink->buffer;
    sink->pub.free_in_buffer = sink->capacity;
}

boolean SinkGrow(j_compress_ptr info) {
    auto* sink = reinterpret_cast<JpegSink*>(info->dest);
    const std::size_t capacity = sink->capacity * 2;
    auto* bigger = static_cast<unsigned char*>(std::realloc(sink->buffer, capacity));
    if (bigger == nullptr) ERREXIT(info, JERR_OUT_OF_MEMORY);
    sink->pub.next_output_byte = bigger + sink->capacity;
    sink->pub.free_in_buffer = capacity - sink->capacity;
    sink->buffer = bigger;
    sink->capacity = capacity;
    return TRUE;
}

void SinkTerm(j_compress_ptr info) {
    auto* sink = reinterpret_cast<JpegSink*>(info->dest);
    sink->used = sink->capacity - sink->pub.free_in_buffer;
}

struct JpegEncoder {
    jpeg_compress_struct info{};
    JpegErrorManager err{};
    JpegSink sink{};
    ~JpegEncoder() {
        jpeg_destroy_compress(&info);
        std::free(sink.buffer);
    }
};

bool Compress(JpegEncoder& e, JSAMPROW* rows, JDIMENSION width, JDIMENSION height, int quality) {
    InstallErrorManager(e.err);
    e.info.err = &e.err.pub;
    if (setjmp(e.err.jump)) return false;
    jpeg_create_compress(&e.info);
    e.sink.pub.init_destination = SinkInit;
    e.sink.pub.empty_output_buffer = SinkGrow;
    e.sink.pub.term_destination = SinkTerm;
    e.info.dest = &e.sink.pub;
    e.info.image_width = width;
    e.info.image_height = height;
    e.info.input_components = 3;
    e.info.in_color_space = JCS_EXT_BGR;
    // Defaults: YCbCr 4:2:0, baseline, Huffman tables without optimisation, accurate DCT.
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < height) {
        jpeg_write_scanlines(&e.info, rows + e.info.next_scanline, height - e.info.next_scanline);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

std::string JpegMessage(const JpegErrorManager& err) {
    return std::string("JPEG error: ") + (err.message[0] ? err.message : "unknown error");
}

// Refuses pictures whose pixels would exceed kMaxPixels, before memory is taken.
void CheckDecodedSize(long long width, long long height, const char* kind) {
    if (width <= 0 || height <= 0 ||
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
            kMaxPixels) {
        throw FormatError(std::string(kind) + " picture size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is not accepted");
    }
}

// ---------------------------------------------------------------------------------------
// BMP

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// The two headers of a bottom-up BI_RGB file whose pixels take imageSize bytes.
std::vector<uint8_t> BmpHeaders(int width, int height, int bits, std::size_t imageSize) {
    if (width <= 0 || height <= 0) throw Error("Cannot write an empty picture");
    const std::size_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    if (fileSize > 0xFFFFFFFFu) throw Error("Picture too large for a bitmap file");
    std::vector<uint8_t> out(kFileHeaderSize + kInfoHeaderSize);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<uint32_t>(fileSize));
    Put32(p + 10, kFileHeaderSize + kInfoHeaderSize);
    Put32(p + 14, kInfoHeaderSize);
    Put32(p + 18, static_cast<uint32_t>(width));
    Put32(p + 22, static_cast<uint32_t>(height));  // positive: bottom-up
    Put16(p + 26, 1);
    Put16(p + 28, static_cast<uint32_t>(bits));
    Put32(p + 30, 0);  // BI_RGB
    Put32(p + 34, static_cast<uint32_t>(imageSize));
    Put32(p + 38, 3780);  // 96 dpi
    Put32(p + 42, 3780);
    return out;
}

// "Cannot open file "name". No such file or directory", carrying the error number.
[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName, int err) {
    throw FileError(std::string(what) + " \"" + fileName + "\". " + std::strerror(err), err);
}

// A file written under a temporary name beside the target and renamed over it by Commit();
// dropped unless committed, so a failure never leaves an empty or partial target.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& fileName) : fileName_(fileName) {
        static std::atomic<unsigned> counter{0};
        temp_ = fileName + ".tmp" + std::to_string(::getpid()) + "_" +
                std::to_string(counter.fetch_add(1));
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) ThrowFileError("Cannot create file", fileName, errno);
    }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temp_.c_str());
        }
    }

    // Writes the pieces in order, at most IOV_MAX per call; pieces is used up.
    void Write(std::vector<iovec>& pieces) {
        std::size_t first = 0;
        while (first < pieces.size()) {
            const int count =
                static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
            const ssize_t put = ::writev(fd_, pieces.data() + first, count);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) Fail(put < 0 ? errno : ENOSPC);
            std::size_t left = static_cast<std::size_t>(put);
            while (left > 0 && left >= pieces[first].iov_len) left -= pieces[first++].iov_len;
            if (left > 0) {  // partly written piece
                pieces[first].iov_base = static_cast<uint8_t*>(pieces[first].iov_base) + left;
                pieces[first].iov_len -= left;
            }
            while (first < pieces.size() && pieces[first].iov_len == 0) ++first;
        }
    }
    void Write(const uint8_t* data, std::size_t size) {
        if (size == 0) return;
        std::vector<iovec> piece{iovec{const_cast<uint8_t*>(data), size}};
        Write(piece);
    }

    void Commit() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || ::rename(temp_.c_str(), fileName_.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp_.c_str());
            Fail(err);
        }
    }

private:
    [[noreturn]] void Fail(int err) { ThrowFileError("Cannot write file", fileName_, err); }
    std::string fileName_;
    std::string temp_;
    int fd_ = -1;
};

// Header, then the rows bottom-up. Wide rows go to the kernel straight from the bitmap, at
// most IOV_MAX at a time; narrow ones are gathered into a block first. Either way the
// memory used does not grow with the number of rows.
template <class Bitmap>
void WriteBmpRows(const std::string& fileName, const std::vector<uint8_t>& header,
                  const Bitmap& bmp, std::size_t rowBytes) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    AtomicFile file(fileName);
    file.Write(header.data(), header.size());
    auto rowAt = [&](int y) { return reinterpret_cast<const uint8_t*>(bmp.row(y)); };
    if (rowBytes * IOV_MAX >= kBlock) {
        std::vector<iovec> pieces;
        for (int y = bmp.height() - 1; y >= 0; --y) {
            pieces.push_back({const_cast<uint8_t*>(rowAt(y)), rowBytes});
            if (pieces.size() == IOV_MAX || y == 0) {
                file.Write(pieces);
                pieces.clear();
            }
        }
    } else {
        std::vector<uint8_t> block;
        block.reserve(kBlock);
        for (int y = bmp.height() - 1; y >= 0; --y) {
            block.insert(block.end(), rowAt(y), rowAt(y) + rowBytes);
            if (block.size() + rowBytes > kBlock || y == 0) {
                file.Write(block.data(), block.size());
                block.clear();
            }
        }
    }
    file.Commit();
}

// libjpeg's output size at scale m/8.
JDIMENSION ScaledJpegSide(JDIMENSION side, int m) {
    return static_cast<JDIMENSION>((uint64_t{side} * static_cast<unsigned>(m) + 7) / 8);
}

// A decode to cover a size: what is asked, and the file's own size found, upright.
struct JpegCover {
    int minWidth = 0;
    int minHeight = 0;
    int fileWidth = 0;
    int fileHeight = 0;
};

// The bitmap is made once the header gives its size and libjpeg writes into its rows; then
// it is turned upright as its Exif orientation says. The scale is chosen on the stored size,
// with what is asked turned the same way, so the upright picture covers it.
template <class Bitmap>
Bitmap DecodeJpegAs(const JpegInput& in, J_COLOR_SPACE space, int components,
                    JpegCover* cover = nullptr) {
    if (in.file == nullptr && in.size == 0) throw FormatError("JPEG error: empty input");
    JpegDecoder d;
    if (!ReadJpegHeader(d, in, space)) throw FormatError(JpegMessage(d.err));
    CheckDecodedSize(d.info.image_width, d.info.image_height, "JPEG");
    JDIMENSION width = d.info.image_width, height = d.info.image_height;
    const int orientation = JpegOrientation(d.info);
    const bool swaps = OrientationSwapsSides(orientation);
    int m = 8;  // whole
    if (cover) {
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        cover->fileWidth = swaps ? h : w;
        cover->fileHeight = swaps ? w : h;
        m = swaps ? JpegScaleFor(w, h, cover->minHeight, cover->minWidth)
                  : JpegScaleFor(w, h, cover->minWidth, cover->minHeight);
    }
    if (m < 8) {  // at 8/8 libjpeg's defaults stay, so the pixels are those of a whole decode
        d.info.scale_num = static_cast<unsigned>(m);
        d.info.scale_denom = 8;
        width = ScaledJpegSide(width, m);
        height = ScaledJpegSide(height, m);
    }
    Bitmap out(static_cast<int>(width), static_cast<int>(height));
    std::vector<JSAMPROW> rows(height);
    for (JDIMENSION y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<JSAMPROW>(out.row(static_cast<int>(y)));
    if (!ReadJpegPixels(d, rows.data(), width, height, components))
        throw FormatError(JpegMessage(d.err));
    return TurnUpright(std::move(out), orientation);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A regular file opened for reading; FileError naming it otherwise.
FilePtr OpenRegularFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open file", fileName, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        ThrowFileError("Cannot read file", fileName, err);
    }
    FilePtr file(::fdopen(fd, "rb"));
    if (!file) {
        const int err = errno;
        ::close(fd);
        ThrowFileError("Cannot read file", fileName, err);
    }
    std::setvbuf(file.get(), nullptr, _IOFBF, std::size_t{1} << 16);
    return file;
}

template <class Bitmap>
Bitmap ReadJpegFileAs(const std::string& fileName, std::FILE* file, J_COLOR_SPACE space,
                      int components, JpegCover* cover = nullptr) {
    try {
        return DecodeJpegAs<Bitmap>(JpegInput{nullptr, 0, file}, space, components, cover);
    } catch (const FormatError& e) {
        throw FormatError(fileName + ": " + e.what());
    }
}

}  // namespace

Bitmap24 DecodeJpeg(const uint8_t* data, std::size_t size) {
    return DecodeJpegAs<Bitmap24>(JpegInput{data, size, nullptr}, JCS_EXT_BGR, 3);
}

Bitmap32 DecodeJpeg32(const uint8_t* data, std::size_t size) {
    static_assert(std::endian::native == std::endian::little, "0xAARRGGBB is B, G, R, A bytes");
    return DecodeJpegAs<Bitmap32>(JpegInput{data, size, nullptr}, JCS_EXT_BGRA, 4);
}

Bitmap32 DecodeJpeg32(const uint8_t* data, std::size_t size, int minWidth, int minHeight) {
    JpegCover cover{minWidth, minHeight};
    return DecodeJpegAs<Bitmap32>(JpegInput{data, size, nullptr}, JCS_EXT_BGRA, 4, &cover);
}

int JpegScaleFor(int width, int height, int minWidth, int minHeight) {
    if (width <= 0 || height <= 0) return 8;
    const auto w = static_cast<JDIMENSION>(width), h = static_cast<JDIMENSION>(height);
    for (int m = 1; m < 8; ++m) {
        const JDIMENSION sw = ScaledJpegSide(w, m), sh = ScaledJpegSide(h, m);
        if (static_cast<long long>(sw) < minWidth || static_cast<long long>(sh) < minHeight)
            continue;
        // A tiny picture may come out at its own size from a scaled IDCT: whole is the same
        // size and the exact pixels.
        return sw == w && sh == h ? 8 : m;
    }
    return 8;
}

Bitmap24 ReadJpegFile(const std::string& fileName) {
    return ReadJpegFileAs<Bitmap24>(fileName, OpenRegularFile(fileName).get(), JCS_EXT_BGR, 3);
}

Bitmap32 ReadJpegFile32(const std::string& fileName) {
    return ReadJpegFileAs<Bitmap32>(fileName, OpenRegularFile(fileName).get(), JCS_EXT_BGRA, 4);
}

Bitmap32 ReadJpegFile32(const std::string& fileName, int minWidth, int minHeight) {
    JpegCover cover{minWidth, minHeight};
    return ReadJpegFileAs<Bitmap32>(fileName, OpenRegularFile(fileName).get(), JCS_EXT_BGRA, 4,
                                    &cover);
}

std::vector<uint8_t> EncodeJpeg(const Bitmap24& bmp, int quality) {
    if (bmp.empty()) throw Error("Cannot write an empty picture");
    JpegEncoder e;
    const std::size_t pixels = static_cast<std::size_t>(bmp.width()) * bmp.height();
    e.sink.capacity = pixels / 2 + 65536;  // most photos fit; untouched pages cost nothing
    e.sink.buffer = static_cast<unsigned char*>(std::malloc(e.sink.capacity));
    if (e.sink.buffer == nullptr) throw std::bad_alloc();
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(bmp.height()));
    for (int y = 0; y < bmp.height(); ++y) rows[y] = const_cast<JSAMPROW>(bmp.row(y));
    if (!Compress(e, rows.data(), static_cast<JDIMENSION>(bmp.width()),
                  static_cast<JDIMENSION>(bmp.height()), quality)) {
        throw Error(JpegMessage(e.err));
    }
    return std::vector<uint8_t>(e.sink.buffer, e.sink.buffer + e.sink.used);
}

void WriteJpegFile(const std::string& fileName, const Bitmap24& bmp, int quality) {
    const std::vector<uint8_t> bytes = EncodeJpeg(bmp, quality);
    WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeBmp24(const Bitmap24& bmp) {
    const std::size_t stride = bmp.stride();  // rows are padded as in the file
    std::vector<uint8_t> out = BmpHeaders(bmp.width(), bmp.height(), 24, stride * bmp.height());
    out.reserve(out.size() + stride * bmp.height());
    for (int y = bmp.height() - 1; y >= 0; --y) {
        out.insert(out.end(), bmp.row(y), bmp.row(y) + stride);
    }
    return out;
}

std::vector<uint8_t> EncodeBmp32(const Bitmap32& bmp) {
    const std::size_t stride = static_cast<std::size_t>(bmp.width()) * 4;
    std::vector<uint8_t> out = BmpHeaders(bmp.width(), bmp.height(), 32, stride * bmp.height());
    out.reserve(out.size() + stride * bmp.height());
    for (int y = bmp.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint8_t*>(bmp.row(y));
        out.insert(out.end(), row, row + stride);
    }
    return out;
}

void WriteBmp24File(const std::string& fileName, const Bitmap24& bmp) {
    const std::vector<uint8_t> header =
        BmpHeaders(bmp.width(), bmp.height(), 24, bmp.stride() * bmp.height());
    WriteBmpRows(fileName, header, bmp, bmp.stride());
}

void WriteBmp32File(const std::string& fileName, const Bitmap32& bmp) {
    const std::size_t stride = static_cast<std::size_t>(bmp.width()) * 4;
    const std::vector<uint8_t> header =
        BmpHeaders(bmp.width(), bmp.height(), 32, stride * bmp.height());
    WriteBmpRows(fileName, header, bmp, stride);
}

namespace {

// A bitmap file is read whole; cover, when given, gets the picture's size.
Bitmap32 ReadPictureAs(const std::string& fileName, JpegCover* cover) {
    {
        const FilePtr file = OpenRegularFile(fileName);
        uint8_t magic[2] = {0, 0};
        const std::size_t got = std::fread(magic, 1, 2, file.get());
        if (got == 2 && magic[0] == 0xFF && magic[1] == 0xD8) {
            std::rewind(file.get());
            return ReadJpegFileAs<Bitmap32>(fileName, file.get(), JCS_EXT_BGRA, 4, cover);
        }
        if (got != 2 || magic[0] != 'B' || magic[1] != 'M')
            throw FormatError(fileName + ": Unknown picture format");
    }
    Bitmap32 picture = ReadBmpFile(fileName);
    if (cover) {
        cover->fileWidth = picture.width();
        cover->fileHeight = picture.height();
    }
    return picture;
}

}  // namespace

Bitmap32 ReadPictureFile(const std::string& fileName) { return ReadPictureAs(fileName, nullptr); }

ScaledPicture ReadPictureFileScaled(const std::string& fileName, int minWidth, int minHeight) {
    JpegCover cover{minWidth, minHeight};
    ScaledPicture out;
    out.pixels = ReadPictureAs(fileName, &cover);
    out.fileWidth = cover.fileWidth;
    out.fileHeight = cover.fileHeight;
    return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open file", fileName, errno);
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        ThrowFileError("Cannot read file", fileName, S_ISDIR(st.st_mode) ? EISDIR : errno);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowFileError("Cannot read file", fileName, errno);
        if (got == 0) break;  // shrank meanwhile
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void WriteFileAtomic(const std::string& fileName, const uint8_t* data, std::size_t size) {
    AtomicFile file(fileName);
    file.Write(data, size);
    file.Commit();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace mv
