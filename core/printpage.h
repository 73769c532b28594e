// Putting a rendered page onto a printer page: where it goes (FitToPage) and the linear
// stretch that is computed one tile at a time, so no bitmap of the printer page's full size
// is ever made.
#pragma once
#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "core/intrect.h"

namespace mv {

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
