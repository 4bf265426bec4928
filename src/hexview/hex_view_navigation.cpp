#include "hexview/hex_view_navigation.h"

#include <algorithm>

namespace hexview {

CaretStop HexHitTest(const HexLayout& layout, uint32_t dataSize, int32_t x, int32_t y) {
    // 64-bit throughout: the scroll position and the row widths may reach 2^30 pixels, and the
    // row times the row width passes 32 bits on a large buffer.
    const int64_t cw = std::max(layout.charWidth, 1);
    const int64_t lh = std::max(layout.lineHeight, 1);
    const int64_t bpr = std::max<uint32_t>(layout.bytesPerRow, 1);

    // Half a cell added snaps the point to the nearest boundary between cells; the inset of the
    // data rectangle takes it into the rows' own frame.
    int64_t hx = int64_t{x} + layout.scrollX + cw / 2 - layout.dataRect.left;
    int64_t hy = int64_t{y} - layout.dataRect.top;

    hy = std::clamp<int64_t>(hy, 0, lh * layout.visibleRows);
    // The upper end is the right edge of the last digit of a row: the hex width carries the gap.
    const int64_t hexLeft = layout.hexX;
    const int64_t hexRight =
        std::max<int64_t>(hexLeft, int64_t{layout.hexX} + layout.hexWidth - kColumnGap);
    hx = std::clamp(hx, hexLeft, hexRight);

    const int64_t row = hy / lh;
    const int64_t cell = (hx - hexLeft) / cw;
    const uint64_t offset =
        (uint64_t{layout.topLine} + static_cast<uint64_t>(row)) * static_cast<uint64_t>(bpr) +
        static_cast<uint64_t>(cell / 3);
    if (offset >= dataSize)
        return CaretStop{dataSize - 1, false};
    return CaretStop{static_cast<uint32_t>(offset), cell % 3 == 0};
}

uint32_t ClampToData(uint32_t offset, uint32_t dataSize) {
    return offset != kHexUnset && offset >= dataSize ? dataSize - 1 : offset;
}

std::optional<common::ByteRange> ClampHighlight(const common::ByteRange& range, uint32_t dataSize) {
    const uint32_t first = ClampToData(range.first, dataSize);
    if (first == kHexUnset)
        return std::nullopt;
    return common::ByteRange::FromEnds(first, ClampToData(range.last(), dataSize));
}

CaretStop MoveCaretTarget(uint32_t caret, int32_t delta, bool highNibble, uint32_t dataSize) {
    if (delta > 0) {
        const uint64_t target = uint64_t{caret} + static_cast<uint32_t>(delta);
        if (target >= dataSize)
            return CaretStop{dataSize - 1, false};
        return CaretStop{static_cast<uint32_t>(target), highNibble};
    }
    if (delta == 0)
        return CaretStop{caret, highNibble};
    const uint64_t magnitude = static_cast<uint64_t>(-int64_t{delta});
    if (magnitude > caret)
        return CaretStop{0, true};
    return CaretStop{static_cast<uint32_t>(caret - magnitude), highNibble};
}

CaretStop FirstDigit(uint32_t dataSize) {
    return CaretStop{dataSize > 0 ? 0 : kHexUnset, true};
}

CaretStop LastDigit(uint32_t dataSize) {
    return CaretStop{dataSize > 0 ? dataSize - 1 : kHexUnset, false};
}

platform::CRect DragStartBox(int32_t x, int32_t y, int32_t cx, int32_t cy) {
    return platform::CRect{x - cx / 2, y - cy / 2, x + cx / 2 + cx % 2, y + cy / 2 + cy % 2};
}

bool PtInRect(const platform::CRect& rc, int32_t x, int32_t y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

uint16_t AutoScrollDelay(int64_t beyond) {
    beyond = std::max<int64_t>(beyond, 1);
    return static_cast<uint16_t>(7 - std::min<int64_t>((beyond + 1) / 5, 6));
}

} // namespace hexview
