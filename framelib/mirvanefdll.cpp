// Static data only: the studio keeps no copy of the list and reads it once per string, so
// every call must hand out the very same strings.
#include "framelib/mirvanefdll.h"

namespace {

constexpr const char* kKinds[] = {"普通", "卡通", "艺术", "节日"};
constexpr MirvaneStringList kKindList = {static_cast<int>(sizeof kKinds / sizeof kKinds[0]),
                                         kKinds};

}  // namespace

extern "C" const MirvaneStringList* MirvaneFrameLst(void) { return &kKindList; }

// The variant only matters for frames, and there the studio adds the "H"/"S" suffix itself.
extern "C" const char* MirvaneData(int kind, int /*variant*/) {
    switch (kind) {
        case 0:
            return "MvFrame";
        case 3:
            return "MvStamp";
        case 4:
            return "MvSticker";
        case 5:
            return "MvEffect";
        default:
            return "";
    }
}
