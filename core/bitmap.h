// Plain bitmaps of the core. Bitmap32 is straight (not premultiplied) ARGB laid out as
// 0xAARRGGBB words, the memory of QImage::Format_ARGB32. Bitmap24 is rows of B, G, R bytes
// with each row padded to a multiple of 4 bytes (the memory of a 24-bit DIB, top-down).
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace mv {

// Largest picture accepted from a file or asked for by size: 100 megapixels.
inline constexpr std::size_t kMaxPixels = 100'000'000;

// Throws mv::Error when w x h is negative or above kMaxPixels.
void CheckPictureSize(long long width, long long height);

// Pixel memory, always handed out zeroed. Large blocks come straight from the kernel (zero
// already) aligned to 2 MiB with huge pages asked for: a page fault per 4 KiB costs more than
// most effects on an A4 page, and zeroing twice costs a pass of its own.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* p, std::size_t bytes) noexcept;

// Value-initialising an element writes nothing, since the memory is zero already; the pixel
// vectors are only ever built at their final size, never grown in place.
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixelMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreePixelMemory(p, n * sizeof(T)); }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const noexcept {
        return true;
    }
};

class Bitmap32 {
public:
    Bitmap32() = default;
    Bitmap32(int width, int height, uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    void resize(int width, int height, uint32_t fill = 0);

    uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    uint32_t& at(int x, int y) { return row(y)[x]; }
    uint32_t at(int x, int y) const { return row(y)[x]; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    std::size_t pixelCount() const { return pixels_.size(); }
    bool operator==(const Bitmap32&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels_;
};

class Bitmap24 {
public:
    Bitmap24() = default;
    Bitmap24(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    void resize(int width, int height);  // contents become zero

    uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * stride_; }
    const uint8_t* row(int y) const {
        return bytes_.data() + static_cast<std::size_t>(y) * stride_;
    }
    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    std::size_t byteCount() const { return bytes_.size(); }
    bool operator==(const Bitmap24&) const = default;

    // Convenience for tests and tools: colour as 0xRRGGBB.
    uint32_t rgb(int x, int y) const;
    void setRgb(int x, int y, uint32_t rgb);

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<uint8_t, PixelAllocator<uint8_t>> bytes_;
};

inline constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Pixel format conversions: 24 -> 32 gives opaque pixels; 32 -> 24 drops alpha.
Bitmap32 ToBitmap32(const Bitmap24& src);
Bitmap24 ToBitmap24(const Bitmap32& src);

// Nearest-neighbour stretch (the default stretch filter of the bitmap library).
Bitmap32 StretchNearest(const Bitmap32& src, int width, int height);

}  // namespace mv
