// A rectangle as the windowing code reasons about it: left and top inside, right and bottom just
// outside, so the width is right - left and an empty rectangle has right == left. Qt's QRect counts
// right and bottom inside, so the two are never mixed.
#pragma once

#include <cstdint>

namespace platform {

struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const CRect&) const = default;
};

} // namespace platform
