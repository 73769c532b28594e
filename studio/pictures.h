// Picture list: which entry the hidden browse buttons open and how they leave the buttons.
#pragma once

class QListWidget;

namespace mv {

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
