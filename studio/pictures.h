// Picture list: the cached pictures, which entry the hidden browse buttons open and how they
// leave the buttons.
#pragma once
#include "core/bitmap.h"

class QListWidget;

namespace mv {

// A listed picture as cached: pixels enough for the largest picture layer (all of the file's
// when it is smaller; JPEGs are decoded at a reduced scale) and the file's own size, which
// decides the sheet it opens on.
struct CachedListPicture : Bitmap32 {
    int FileWidth = 0;
    int FileHeight = 0;
};

// The first selected entry, -1 for none.
int FirstSelectedRow(const QListWidget* list);

enum class PictureStep { First, Prev, Next, Last };

struct PictureBrowse {
    int entry;                     // the entry to select and open
    bool first, prev, next, last;  // enabled afterwards
};

// selected: the first selected entry or -1; count > 0. Next from the last entry wraps to
// entry 0 and Previous from entry 0 to the last one.
PictureBrowse BrowsePictureStep(PictureStep step, int selected, int count);

}  // namespace mv
