#include "studio/pictures.h"

namespace mv {

PictureBrowse BrowsePictureStep(PictureStep step, int s, int c) {
    const PictureBrowse atFirst{0, false, false, true, true};
    const PictureBrowse atLast{c - 1, true, true, false, false};
    switch (step) {
        case PictureStep::First:
            return atFirst;
        case PictureStep::Last:
            return atLast;
        case PictureStep::Next:
            if (s == c - 1 || s == -1) return atFirst;
            if (s == c - 2) return atLast;
            return {s + 1, true, true, true, true};
        case PictureStep::Prev:
            if (s == 0 || s == -1) return atLast;
            if (s == 1) return atFirst;
            return {s - 1, true, true, true, true};
    }
    return atFirst;
}

}  // namespace mv
