// A rectangle of whole pixels: left and top inside, right and bottom just outside.
#pragma once

namespace mv {

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const IntRect&) const = default;
};

}  // namespace mv
