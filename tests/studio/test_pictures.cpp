// Picture list and browsing.
#include <gtest/gtest.h>

#include "studio/pictures.h"

namespace mv {
namespace {

struct StepCase {
    PictureStep step;
    int selected, count;
    PictureBrowse expected;
};

TEST(PictureBrowsing, StepsWrapAndSetTheButtons) {
    constexpr bool T = true, F = false;
    const StepCase cases[] = {
        {PictureStep::First, 3, 5, {0, F, F, T, T}},
        {PictureStep::Last, -1, 5, {4, T, T, F, F}},
        {PictureStep::Next, -1, 5, {0, F, F, T, T}},
        {PictureStep::Next, 4, 5, {0, F, F, T, T}},  // wraps
        {PictureStep::Next, 3, 5, {4, T, T, F, F}},
        {PictureStep::Next, 1, 5, {2, T, T, T, T}},
        {PictureStep::Prev, -1, 5, {4, T, T, F, F}},
        {PictureStep::Prev, 0, 5, {4, T, T, F, F}},  // wraps
        {PictureStep::Prev, 1, 5, {0, F, F, T, T}},
        {PictureStep::Prev, 3, 5, {2, T, T, T, T}},
        {PictureStep::Next, 0, 1, {0, F, F, T, T}},
        {PictureStep::Prev, 0, 1, {0, T, T, F, F}},
        {PictureStep::Next, 0, 2, {1, T, T, F, F}},
        {PictureStep::Prev, 1, 2, {0, F, F, T, T}},
    };
    for (const StepCase& c : cases) {
        const PictureBrowse b = BrowsePictureStep(c.step, c.selected, c.count);
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << " from "
                                        << c.selected << " of " << c.count);
        EXPECT_EQ(b.entry, c.expected.entry);
        EXPECT_EQ(b.first, c.expected.first);
        EXPECT_EQ(b.prev, c.expected.prev);
        EXPECT_EQ(b.next, c.expected.next);
        EXPECT_EQ(b.last, c.expected.last);
    }
}

}  // namespace
}  // namespace mv
