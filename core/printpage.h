// Pictures on the layout page and the page on paper: the size a picture first takes on the
// page (PlacedPictureSize), where the rendered page goes on the printer page (FitToPage) and
// the linear stretch that is computed one tile at a time, so no bitmap of the printer page's
// full size is ever made.
#pragma once
#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "core/intrect.h"

namespace mv {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size a picture of width x height pixels first takes on a page of pageWidth x pageHeight
// canvas pixels: `times` its pixel size, unless that is wider or higher than the page; then
// the largest size of the picture's proportions that fits: the side that limits gets the
// page's extent, the other its share rounded to the nearest pixel (halves up), at least 1.
// A page without area limits nothing. A turned picture is given with its sides swapped, so
// it is its turned extent that must fit.
PixelSize PlacedPictureSize(int width, int height, int times, int pageWidth, int pageHeight);

// The page goes 20 device pixels narrower than the printer page, its height in proportion
// (rounded, halves to even), centred. When that height does not fit, the height is fitted
// instead (20 pixels less than the page) and the width follows, centred, so nothing of the
// page is cut. An empty source or a page of 20 pixels or less gives an empty Dest.
IntRect FitToPage(const IntRect& src, const IntRect& page);

// Linear stretch of src to destWidth x destHeight, sampled at pixel centres.
class LinearStretch {
  public:
    LinearStretch(const Bitmap32& src, int destWidth, int destHeight);
    // Pixels of the stretched picture in [x, x + w) x [y, y + h) of its own coordinates,
    // into tile (sized w x h).
    void Tile(int x, int y, int w, int h, Bitmap32& tile) const;

  private:
    const Bitmap32& src_;
    int destWidth_, destHeight_;
    std::vector<int> x0_, y0_;        // first source column / row of each destination one
    std::vector<uint16_t> xw_, yw_;   // weight of the second one, 0..256
};

}  // namespace mv
