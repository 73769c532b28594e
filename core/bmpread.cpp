// BMP reading. Every header field is checked against the file before memory is taken; RLE
// data is walked once, each step consuming input, and may not run past a row or the picture.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/bmp.h"
#include "core/codec.h"
#include "core/errors.h"

namespace mv {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaskBytes = 12;        // red, green and blue bit-field masks
constexpr uint32_t kAlphaMaskHeader = 56;  // headers from this size hold an alpha mask

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

std::string Hex(uint32_t v) {
    char s[16];
    std::snprintf(s, sizeof s, "0x%08X", v);
    return s;
}

// One colour's bits in a 16- or 32-bit pixel, widened (or narrowed) to 8 bits.
struct Field {
    uint32_t mask = 0;
    unsigned shift = 0;
    unsigned drop = 0;  // low bits below the top 8 of a wide field
    uint8_t scale[256] = {};

    explicit Field(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        unsigned width = 0;
        while (shift + width < 32 && ((m >> (shift + width)) & 1)) ++width;
        drop = width > 8 ? width - 8 : 0;
        const int w = static_cast<int>(width - drop);
        // Bit replication: all ones become 255, as the 5- and 6-bit fields are usually read.
        for (uint32_t v = 0; v < (1u << w); ++v) {
            unsigned out = 0;
            for (int at = 8 - w; at > -w; at -= w) out |= at >= 0 ? v << at : v >> -at;
            scale[v] = static_cast<uint8_t>(out);
        }
    }
    uint32_t operator()(uint32_t pixel) const { return scale[((pixel & mask) >> shift) >> drop]; }
};

bool Contiguous(uint32_t m) {
    const uint32_t low = m & (~m + 1);  // lowest set bit
    return ((m + low) & m) == 0;
}

// Where a BMP file's pixels are and how to read them; every field checked against the file.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    unsigned bits = 0;
    uint32_t compression = kRgb;
    std::vector<uint32_t> palette;  // opaque ARGB
    Field red, green, blue, alpha;
    bool standard32 = false;  // B, G, R and a fourth byte: copied as they are
    bool keepsAlpha = false;  // the fourth byte or an alpha mask carries alpha
    const uint8_t* pixels = nullptr;
    std::size_t available = 0;  // bytes from the pixels to the end of the file
    std::size_t stride = 0;

    const uint8_t* FileRow(int y) const {
        return pixels + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
    }
};

[[noreturn]] void Unsupported(unsigned bits) {
    throw FormatError("Unsupported bitmap format (" + std::to_string(bits) + " bits per pixel)");
}

void ReadMasks(BmpLayout& layout, const uint8_t* masks, bool withAlpha) {
    const uint32_t r = Get32(masks), g = Get32(masks + 4), b = Get32(masks + 8);
    const uint32_t a = withAlpha ? Get32(masks + 12) : 0;
    const uint32_t inPixel = layout.bits == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    const bool sound = r && g && b && Contiguous(r) && Contiguous(g) && Contiguous(b) &&
                       (!a || Contiguous(a)) && ((r | g | b | a) & ~inPixel) == 0 && (r & g) == 0 &&
                       (r & b) == 0 && (g & b) == 0 && ((r | g | b) & a) == 0;
    if (!sound) {
        throw FormatError("Unsupported bitmap colour masks (red " + Hex(r) + ", green " + Hex(g) +
                          ", blue " + Hex(b) + ", alpha " + Hex(a) + ")");
    }
    layout.red = Field(r);
    layout.green = Field(g);
    layout.blue = Field(b);
    layout.alpha = Field(a);
    if (layout.bits == 32 && r == 0x00FF0000u && g == 0x0000FF00u && b == 0x000000FFu) {
        // The usual masks: without an alpha mask the fourth byte is alpha, as in BI_RGB files.
        layout.standard32 = a == 0xFF000000u || (!withAlpha && a == 0);
        layout.keepsAlpha = a != 0 || !withAlpha;
    } else {
        layout.keepsAlpha = a != 0;
    }
}

BmpLayout ParseBmp(const uint8_t* data, std::size_t size) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') throw FormatError("Not a bitmap file");
    if (size < kFileHeaderSize + 4) throw FormatError("Truncated bitmap header");
    const uint32_t offBits = Get32(data + 10);
    const uint32_t headerSize = Get32(data + 14);
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && headerSize < kInfoHeaderSize) {
        throw FormatError("Unsupported bitmap header (size " + std::to_string(headerSize) + ")");
    }
    if (headerSize > size - kFileHeaderSize) throw FormatError("Truncated bitmap header");
    const uint8_t* h = data + kFileHeaderSize;
    long long width, rawHeight;
    unsigned planes, bits;
    uint32_t compression = kRgb, colours = 0;
    if (core) {  // sizes are unsigned: always bottom-up
        width = Get16(h + 4);
        rawHeight = Get16(h + 6);
        planes = Get16(h + 8);
        bits = Get16(h + 10);
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24) Unsupported(bits);
    } else {
        width = static_cast<int32_t>(Get32(h + 4));
        rawHeight = static_cast<int32_t>(Get32(h + 8));
        planes = Get16(h + 12);
        bits = Get16(h + 14);
        compression = Get32(h + 16);
        colours = Get32(h + 32);
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            Unsupported(bits);
    }
    if (planes != 1)
        throw FormatError("Unsupported bitmap planes (" + std::to_string(planes) + ")");

    BmpLayout layout;
    layout.bits = bits;
    layout.compression = compression;
    std::size_t headersEnd = kFileHeaderSize + headerSize;
    const bool rle = compression == kRle8 || compression == kRle4;
    if (compression == kBitfields && (bits == 16 || bits == 32)) {
        // The three masks follow a 40-byte header or lie inside one of 52 bytes or more.
        const uint8_t* masks = h + kInfoHeaderSize;
        if (headerSize == kInfoHeaderSize) {
            headersEnd += kMaskBytes;
            if (headersEnd > size) throw FormatError("Truncated bitmap header");
        } else if (headerSize < kInfoHeaderSize + kMaskBytes) {
            throw FormatError("Unsupported bitmap header (size " + std::to_string(headerSize) +
                              ") for colour masks");
        }
        ReadMasks(layout, masks, headerSize >= kAlphaMaskHeader);
    } else if (compression == kRgb || (compression == kRle8 && bits == 8) ||
               (compression == kRle4 && bits == 4)) {
        if (bits == 16) {  // 5-5-5, the top bit unused
            uint8_t masks[kMaskBytes] = {0x00, 0x7C, 0, 0, 0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0};
            ReadMasks(layout, masks, false);
        } else if (bits == 32) {
            layout.standard32 = layout.keepsAlpha = true;
        }
    } else {
        throw FormatError("Unsupported bitmap compression " + std::to_string(compression) +
                          " with " + std::to_string(bits) + " bits per pixel");
    }

    layout.topDown = rawHeight < 0;
    const long long height = layout.topDown ? -rawHeight : rawHeight;
    if (rle && layout.topDown) throw FormatError("Compressed bitmap cannot be top-down");
    if (width <= 0 || height <= 0 ||
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
            kMaxPixels) {
        throw FormatError("Bitmap picture size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is not accepted");
    }
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    if (offBits < headersEnd || offBits > size) throw FormatError("Invalid bitmap data offset");

    if (bits <= 8) {
        // The palette lies between the headers and the pixels: as many colours as it says
        // (all 2^bits when it says 0), or as fit there.
        const uint32_t most = 1u << bits;
        if (colours > most) {
            throw FormatError("Invalid bitmap palette size " + std::to_string(colours));
        }
        const std::size_t entry = core ? 3 : 4;
        const std::size_t count =
            std::min<std::size_t>(colours ? colours : most, (offBits - headersEnd) / entry);
        if (count == 0) throw FormatError("Bitmap palette missing");
        layout.palette.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const uint8_t* p = data + headersEnd + i * entry;
            layout.palette[i] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
    }

    layout.stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    layout.pixels = data + offBits;
    layout.available = size - offBits;
    if (!rle) {
        // Every row inside the file; the last one may lack its padding.
        const std::size_t lastRow = (static_cast<std::size_t>(width) * bits + 7) / 8;
        if (layout.available < lastRow ||
            (layout.available - lastRow) / layout.stride < static_cast<std::size_t>(height - 1)) {
            throw FormatError("Truncated bitmap file");
        }
    }
    return layout;
}

[[noreturn]] void BadIndex(unsigned index, std::size_t colours) {
    throw FormatError("Bitmap palette index " + std::to_string(index) + " beyond the palette of " +
                      std::to_string(colours) + " colours");
}

// Where RLE data puts its pixels, as palette colours; rows counted from the picture's top.
struct ArgbPixels {
    Bitmap32& picture;
    uint32_t* Row(int y) { return picture.row(y); }
    static void Put(uint32_t* row, std::size_t x, uint32_t argb) { row[x] = argb; }
};

struct RgbPixels {
    Bitmap24& picture;
    uint8_t* Row(int y) { return picture.row(y); }
    static void Put(uint8_t* row, std::size_t x, uint32_t argb) {
        uint8_t* d = row + 3 * x;
        d[0] = static_cast<uint8_t>(argb);
        d[1] = static_cast<uint8_t>(argb >> 8);
        d[2] = static_cast<uint8_t>(argb >> 16);
    }
};

// Palette indices for a stretch of the picture's pixels in file order (rows bottom-up),
// turned into colours as the RLE data moves past it: the working memory stays this small
// however wide a row is. Pixels the data skips keep index 0.
template <class Pixels>
class IndexWindow {
  public:
    static constexpr std::size_t kSize = 16384;  // at least the longest run, 255

    IndexWindow(const BmpLayout& L, Pixels& out)
        : out_(out), palette_(L.palette), w_(static_cast<std::size_t>(L.width)),
          h_(static_cast<std::size_t>(L.height)), indices_(kSize) {}

    // Room for the n indices from pixel pos on (n <= kSize); pos never goes back.
    uint8_t* At(std::size_t pos, std::size_t n) {
        if (pos + n > base_ + kSize) MoveTo(pos);
        Skip(pos);
        written_ = pos + n;
        return indices_.data() + (pos - base_);
    }
    // Everything before pos turned into colours; pos becomes the window's start.
    void MoveTo(std::size_t pos) {
        const std::size_t held = std::min(pos, base_ + kSize);
        Skip(held);
        Convert(base_, held, indices_.data());
        if (pos > held) Convert(held, pos, nullptr);  // skipped past the window
        base_ = written_ = pos;
    }

  private:
    // Pixels the data skipped up to pos (inside the window) take index 0.
    void Skip(std::size_t pos) {
        if (pos > written_) std::memset(indices_.data() + (written_ - base_), 0, pos - written_);
    }

    // Pixels from..to in file order; from indices, or the first colour when there are none.
    void Convert(std::size_t from, std::size_t to, const uint8_t* indices) {
        const uint32_t* const pal = palette_.data();
        const std::size_t colours = palette_.size();
        while (from < to) {
            const std::size_t y = from / w_, x = from % w_;
            const std::size_t n = std::min(to - from, w_ - x);
            auto* row = out_.Row(static_cast<int>(h_ - 1 - y));
            if (indices) {
                for (std::size_t i = 0; i < n; ++i) {
                    const unsigned index = indices[i];
                    if (index >= colours) BadIndex(index, colours);
                    Pixels::Put(row, x + i, pal[index]);
                }
                indices += n;
            } else {
                for (std::size_t i = 0; i < n; ++i) Pixels::Put(row, x + i, pal[0]);
            }
            from += n;
        }
    }

    Pixels& out_;
    const std::vector<uint32_t>& palette_;
    const std::size_t w_, h_;
    std::vector<uint8_t> indices_;
    std::size_t base_ = 0;     // the pixel the window starts at
    std::size_t written_ = 0;  // the pixel after the last one given an index
};

// RLE8 or RLE4 data into the picture; pixels the data skips take the first palette colour.
// Runs may fill a row's padding (some writers encode it) but not go past it.
template <class Pixels>
void DecodeRle(const BmpLayout& L, Pixels& out) {
    const bool four = L.compression == kRle4;
    const std::size_t w = static_cast<std::size_t>(L.width), h = static_cast<std::size_t>(L.height);
    const std::size_t rowLimit = L.stride * (four ? 2 : 1);
    IndexWindow<Pixels> window(L, out);
    const uint8_t* p = L.pixels;
    const uint8_t* const end = L.pixels + L.available;
    std::size_t x = 0, y = 0;
    // Where a run's indices go, and how many of its pixels lie inside the picture.
    auto startRun = [&](std::size_t n, std::size_t* inside) {
        if (y >= h) throw FormatError("Bitmap RLE data runs past the picture");
        if (n > rowLimit - x) throw FormatError("Bitmap RLE run past the end of a row");
        *inside = x < w ? std::min(n, w - x) : 0;
        return window.At(y * w + std::min(x, w), *inside);
    };
    for (;;) {
        if (end - p < 2) {
            if (y >= h && x == 0) break;  // every row ended, the end marker left out
            throw FormatError("Truncated bitmap file");
        }
        const unsigned n = p[0], c = p[1];
        p += 2;
        if (n > 0) {  // a run of one index (RLE8) or two alternating ones (RLE4)
            std::size_t inside;
            uint8_t* d = startRun(n, &inside);
            if (!four) {
                std::memset(d, static_cast<int>(c), inside);
            } else {
                for (std::size_t i = 0; i < inside; ++i)
                    d[i] = static_cast<uint8_t>(i & 1 ? c & 15 : c >> 4);
            }
            x += n;
        } else if (c == 0) {  // end of line
            if (y >= h) throw FormatError("Bitmap RLE data runs past the picture");
            x = 0;
            ++y;
        } else if (c == 1) {  // end of picture
            break;
        } else if (c == 2) {  // move right and up
            if (end - p < 2) throw FormatError("Truncated bitmap file");
            x += p[0];
            y += p[1];
            p += 2;
            if (x > rowLimit || y > h || (y == h && x > 0)) {
                throw FormatError("Bitmap RLE move past the picture");
            }
        } else {  // c indices as they are, padded to a 16-bit boundary
            const std::size_t bytes = four ? (c + 1) / 2 : c;
            if (static_cast<std::size_t>(end - p) < bytes)
                throw FormatError("Truncated bitmap file");
            std::size_t inside;
            uint8_t* d = startRun(c, &inside);
            if (!four) {
                std::memcpy(d, p, inside);
            } else {
                for (std::size_t k = 0; k < inside; ++k)
                    d[k] = static_cast<uint8_t>(k & 1 ? p[k / 2] & 15 : p[k / 2] >> 4);
            }
            x += c;
            p += bytes + (bytes & 1);
            if (p > end) p = end;  // a missing pad byte at the very end
        }
    }
    window.MoveTo(w * h);
}

// Pixels from..from+count of one row of palette indices (8 bits, or packed 1 or 4 bits)
// into ARGB.
void IndexRow(const std::vector<uint32_t>& palette, unsigned bits, const uint8_t* s, uint32_t* d,
              int from, int count) {
    const uint32_t* pal = palette.data();
    const std::size_t n = palette.size();
    auto put = [&](int x, unsigned i) {
        if (i >= n) BadIndex(i, n);
        d[x - from] = pal[i];
    };
    const int to = from + count;
    if (bits == 8) {
        for (int x = from; x < to; ++x) put(x, s[x]);
    } else if (bits == 4) {
        for (int x = from; x < to; ++x) put(x, x & 1 ? s[x / 2] & 15u : s[x / 2] >> 4u);
    } else {
        for (int x = from; x < to; ++x) put(x, (s[x / 8] >> (7 - x % 8)) & 1u);
    }
}

// Pixels from..from+count of one file row (any kind but RLE) into ARGB.
void ArgbRow(const BmpLayout& L, const uint8_t* s, uint32_t* d, int from, int count) {
    if (L.bits <= 8) {
        IndexRow(L.palette, L.bits, s, d, from, count);
    } else if (L.bits == 24) {
        s += 3 * static_cast<std::size_t>(from);
        for (int x = 0; x < count; ++x, s += 3)
            d[x] = 0xFF000000u | (uint32_t{s[2]} << 16) | (uint32_t{s[1]} << 8) | s[0];
    } else if (L.standard32) {
        // B, G, R, A little-endian
        std::memcpy(d, s + 4 * static_cast<std::size_t>(from), static_cast<std::size_t>(count) * 4);
    } else {
        const bool wide = L.bits == 32;
        s += (wide ? 4 : 2) * static_cast<std::size_t>(from);
        const uint32_t opaque = L.alpha.mask ? 0 : 0xFF000000u;
        for (int x = 0; x < count; ++x) {
            const uint32_t v = wide ? Get32(s + 4 * x) : Get16(s + 2 * x);
            d[x] = opaque | (L.alpha.mask ? L.alpha(v) << 24 : 0) | (L.red(v) << 16) |
                   (L.green(v) << 8) | L.blue(v);
        }
    }
}

bool IsRle(const BmpLayout& L) { return L.compression == kRle8 || L.compression == kRle4; }

}  // namespace

Bitmap32 DecodeBmp(const uint8_t* data, std::size_t size) {
    const BmpLayout layout = ParseBmp(data, size);
    Bitmap32 out(layout.width, layout.height);
    if (IsRle(layout)) {
        ArgbPixels pixels{out};
        DecodeRle(layout, pixels);
        return out;  // palette colours: opaque
    }
    for (int y = 0; y < out.height(); ++y)
        ArgbRow(layout, layout.FileRow(y), out.row(y), 0, layout.width);
    if (layout.keepsAlpha) {
        // Many writers leave the alpha 0; a picture that is all transparent is one of those.
        uint32_t* p = out.data();
        uint32_t alphaSeen = 0;
        for (std::size_t i = 0; i < out.pixelCount(); ++i) alphaSeen |= p[i];
        if ((alphaSeen >> 24) == 0) {
            for (std::size_t i = 0; i < out.pixelCount(); ++i) p[i] |= 0xFF000000u;
        }
    }
    return out;
}

Bitmap24 DecodeBmp24(const uint8_t* data, std::size_t size) {
    const BmpLayout layout = ParseBmp(data, size);
    Bitmap24 out(layout.width, layout.height);
    if (IsRle(layout)) {
        RgbPixels pixels{out};
        DecodeRle(layout, pixels);
        return out;
    }
    const int w = layout.width;
    // Other kinds go through ARGB a piece of a row at a time: a row may be 100 million
    // pixels wide.
    constexpr int kPiece = 4096;  // a multiple of 8, so packed pixels start on a byte
    uint32_t argb[kPiece];
    for (int y = 0; y < out.height(); ++y) {
        const uint8_t* s = layout.FileRow(y);
        uint8_t* d = out.row(y);
        if (layout.bits == 24) {
            std::memcpy(d, s, static_cast<std::size_t>(w) * 3);  // the padding stays zero
            continue;
        }
        for (int from = 0; from < w; from += kPiece) {
            const int count = std::min(kPiece, w - from);
            const uint8_t* q = s + 4 * static_cast<std::size_t>(from);
            if (!layout.standard32) {
                ArgbRow(layout, s, argb, from, count);
                q = reinterpret_cast<const uint8_t*>(argb);
            }
            for (int x = 0; x < count; ++x, q += 4, d += 3) {
                d[0] = q[0];
                d[1] = q[1];
                d[2] = q[2];
            }
        }
    }
    return out;
}

Bitmap32 ReadBmpFile(const std::string& fileName) {
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    try {
        return DecodeBmp(bytes.data(), bytes.size());
    } catch (const FormatError& e) {
        throw FormatError(fileName + ": " + e.what());
    }
}

}  // namespace mv
