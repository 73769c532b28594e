// The stamps: small decorative pictures (256 x 256) with soft round grey masks.
#pragma once
#include <QString>
#include <vector>

#include "tools/mkdemo/raster.h"

namespace demo {

inline constexpr int kStampSize = 256;

struct StampItem {
    QString name;
    PictureAndMask art;
};

std::vector<StampItem> MakeStamps();

}  // namespace demo
