// One input of the hex view's arithmetic: a layout from arbitrary font metrics, client size,
// settings and data size, then a run of operations against it as the control would make them:
// caret keys and moves that scroll their byte into view, hit tests, highlight outlines, ranges
// brought into view, resizes, the drag box and the auto-scroll pace. Each result is held to the
// clamps and relations the view promises; where the pixel sizes leave room for it, a caret
// brought into view must stand on its byte and a click on it must give that byte back.
//
// The input starts with the settings, then the operations:
//   0      0x01 one-row control, 0x02 bytes per row fitted to the width, 0x04 address column,
//          0x08 character column
//   1      forms (2 bits each, low first) of char width, line height, client width and height
//   2      forms of the bytes per row setting, data size, top line and scroll x
//   3      address digits, 0 to 255
//   4-39   char width, line height, client width and height, bytes per row setting, data size,
//          top line, scroll x, caret (32 bits each; the forms say how each is taken)
//   40...  up to 256 operations: a byte whose low 3 bits give the kind and whose others give
//          its options, then the kind's fields (offsets are taken as TakeOffset says):
//            0, 1  a key: its virtual-key code; option 0x01 Shift held
//            2     a caret move by a 32-bit delta; 0x01 onto the high digit, 0x02 Shift held
//            3     a hit test at x, y (32 bits each), or a byte each stepping 8 pixels from
//                  just before the data rectangle's corner (0x01 for x, 0x02 for y)
//            4     a highlight outline: start (form 0x03), end (form 0x18), or the empty range
//                  before start (0x04)
//            5     a range brought into view: start (form 0x06) and end (form 0x18), or the
//                  selection (0x01)
//            6     a resize: client width (form 0x03) and height (form 0x0C)
//            7     a drag box and an auto-scroll pace: x, y, box width, box height, distance

#include "fuzz_inputs.h"
#include "input_reader.h"

#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_navigation.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using hexview::AutoScrollDelay;
using hexview::BuildHighlightOutline;
using hexview::CaretBox;
using hexview::CaretStop;
using hexview::ComputeCaretBox;
using hexview::ComputeHexLayout;
using hexview::DragStartBox;
using hexview::HexHitTest;
using hexview::HexLayout;
using hexview::HexLayoutInput;
using hexview::HighlightOutline;
using hexview::kColumnGap;
using hexview::kDataInset;
using hexview::kHexUnset;
using hexview::kMaxAddressDigits;
using hexview::kMaxCellExtent;
using hexview::kMaxPixelExtent;
using hexview::MakeVisibleScrollX;
using hexview::MakeVisibleTopLine;
using hexview::MoveCaretTarget;
using hexview::OutlinePoint;
using hexview::PtInRect;

namespace {

// The checks work in 128 bits, so that they never share an overflow with what they check.
__extension__ typedef __int128 Wide;

constexpr int kMaxOperations = 256;

// The caret keys as an input names them: their virtual-key codes, so that the seed corpus keeps
// its meaning.
enum KeyByte : uint8_t {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
};

Wide Cap(Wide value) {
    return std::clamp<Wide>(value, -kMaxPixelExtent, kMaxPixelExtent);
}

std::string Num(Wide value) {
    return std::to_string(static_cast<long long>(std::clamp<Wide>(
        value, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max())));
}

// A font's cell: a screen font's, any size at all (negative too), zero or below, or a power of
// two. The view bounds it itself.
int32_t TakeMetric(unsigned form, uint32_t raw) {
    switch (form & 3) {
    case 0:
        return static_cast<int32_t>(1 + raw % 24);
    case 1:
        return static_cast<int32_t>(raw);
    case 2:
        return -static_cast<int32_t>(raw % 3);
    default:
        return static_cast<int32_t>(uint32_t{1} << (raw % 31));
    }
}

int32_t TakeClientSize(unsigned form, uint32_t raw) {
    switch (form & 3) {
    case 0:
        return static_cast<int32_t>(raw % 2048);
    case 1:
        return static_cast<int32_t>(raw);
    case 2:
        return static_cast<int32_t>(raw % 16);
    default:
        return std::numeric_limits<int32_t>::max() - static_cast<int32_t>(raw % 64);
    }
}

uint32_t TakeCount(unsigned form, uint32_t raw) {
    switch (form & 3) {
    case 0:
        return raw % 4096;
    case 1:
        return raw;
    case 2:
        return 0;
    default:
        return std::numeric_limits<uint32_t>::max() - raw % 64;
    }
}

std::string CheckLayout(const HexLayoutInput& in, const HexLayout& out) {
    const Wide cw = std::clamp(in.charWidth, 1, kMaxCellExtent);
    const Wide lh = std::clamp(in.lineHeight, 1, kMaxCellExtent);
    if (out.charWidth != cw || out.lineHeight != lh)
        return "the cell is not the font's, bounded to 1.." + Num(kMaxCellExtent);

    const int32_t inset = in.multiLine ? kDataInset : 0;
    const platform::CRect rc{inset, inset, std::max(std::max(in.clientWidth, 0) - inset, inset),
                             std::max(std::max(in.clientHeight, 0) - inset, inset)};
    if (!(out.dataRect == rc))
        return "data rectangle " + Num(out.dataRect.left) + "," + Num(out.dataRect.top) + "," +
               Num(out.dataRect.right) + "," + Num(out.dataRect.bottom);

    const bool partial = out.visibleRows != out.fullRows;
    if (out.visibleRows < out.fullRows || uint64_t{out.visibleRows} > uint64_t{out.fullRows} + 1 ||
        out.lastRowHeight < 1 || out.lastRowHeight > lh || partial == (out.lastRowHeight == lh) ||
        Wide{out.fullRows} * lh + (partial ? out.lastRowHeight : 0) != rc.Height())
        return "rows: " + Num(out.fullRows) + " full, " + Num(out.visibleRows) + " visible, last " +
               Num(out.lastRowHeight) + " high, for a height of " + Num(rc.Height());

    const Wide address =
        in.showAddress ? Wide{std::min(in.addressDigits, kMaxAddressDigits)} * cw + kColumnGap : 0;
    if (out.addressWidth != Cap(address) || out.hexX != out.addressWidth)
        return "address column " + Num(out.addressWidth) + " wide, hex column at " + Num(out.hexX);

    const Wide bpr = out.bytesPerRow;
    if (bpr == 0)
        return "no byte per row";
    if (!in.multiLine) {
        if (bpr != std::max(in.dataSize, 1u))
            return "a one-row control with " + Num(bpr) + " bytes per row";
    } else if (in.autoBytesPerRow) {
        // The most bytes whose digits (and characters, after their gap) fit right of the address.
        const Wide avail = Wide{rc.Width()} - address;
        const Wide cells = in.showText ? 4 : 3;
        auto rowWidth = [&](Wide n) {
            return cw * (cells * n - 1) + (in.showText ? kColumnGap : 0);
        };
        if ((bpr > 1 && rowWidth(bpr) > avail) || rowWidth(bpr + 1) <= avail)
            return "fitted " + Num(bpr) + " bytes per row into " + Num(avail) + " pixels";
    } else if (bpr != std::max(in.bytesPerRowSetting, 1u)) {
        return Num(bpr) + " bytes per row for a setting of " + Num(in.bytesPerRowSetting);
    }

    const Wide hexText = cw * (3 * bpr - 1);
    if (out.hexWidth != Cap(hexText + kColumnGap))
        return "hex column " + Num(out.hexWidth) + " wide";
    Wide content = address + hexText;
    if (in.showText) {
        const Wide textX = address + hexText + kColumnGap;
        if (out.textX != Cap(textX) || out.textWidth != Cap(bpr * cw))
            return "character column at " + Num(out.textX) + ", " + Num(out.textWidth) + " wide";
        content = textX + bpr * cw;
    } else if (out.textX != 0 || out.textWidth != 0) {
        return "a hidden character column has a place";
    }

    const Wide totalRows = (Wide{in.dataSize} + bpr - 1) / bpr;
    const Wide maxTop = totalRows > out.fullRows ? totalRows - out.fullRows : 0;
    if (out.maxTopLine != maxTop || out.topLine != std::min<Wide>(in.topLine, maxTop))
        return "top line " + Num(out.topLine) + " of at most " + Num(out.maxTopLine) + " for " +
               Num(totalRows) + " rows";
    const Wide maxX = content > rc.Width() ? Cap(content - rc.Width()) : 0;
    if (out.maxScrollX != maxX || out.scrollX != std::min<Wide>(in.scrollX, maxX))
        return "scroll x " + Num(out.scrollX) + " of at most " + Num(out.maxScrollX) +
               " for a content " + Num(content) + " wide";
    return {};
}

class HexMath {
public:
    HexMath(InputReader& reader) : m_in(reader) {}

    InputOutcome Run();

private:
    bool Layout();
    // Everything a pixel position depends on fits within the cap, so no field was cut.
    bool Uncapped() const;
    uint32_t TakeOffset(unsigned form);
    // The control's caret keys, as the keyboard controller turns them into moves.
    void Key(uint8_t key, bool shift);
    void MoveCaret(int32_t delta, bool highNibble, bool shift);
    void MakeVisible(uint32_t start, uint32_t end);
    std::optional<CaretBox> CaretBoxOf(const CaretStop& stop);
    void CheckCaretInView();
    void HitTest(int32_t x, int32_t y);
    void Outline(uint32_t start, uint32_t end);
    void RangeInView(uint32_t start, uint32_t end);
    void Pointer(int32_t x, int32_t y, uint8_t cx, uint8_t cy, uint16_t beyond);

    InputReader& m_in;
    HexLayoutInput m_settings;
    HexLayout m_layout;
    CaretStop m_caret;
    uint32_t m_anchor = kHexUnset;
    uint32_t m_selStart = kHexUnset;
    uint32_t m_selEnd = kHexUnset;
    std::string m_problem;
};

bool HexMath::Layout() {
    m_layout = ComputeHexLayout(m_settings);
    m_problem = CheckLayout(m_settings, m_layout);
    return m_problem.empty();
}

bool HexMath::Uncapped() const {
    const Wide cw = m_layout.charWidth;
    const Wide bpr = m_layout.bytesPerRow;
    const Wide address = m_settings.showAddress ? Wide{m_layout.addressWidth} : 0;
    const Wide content = address + cw * (4 * bpr - 1) + 2 * kColumnGap;
    return m_layout.addressWidth < kMaxPixelExtent && content <= kMaxPixelExtent;
}

// Offsets inside the data, around the first visible byte, anywhere at all, or unset.
uint32_t HexMath::TakeOffset(unsigned form) {
    const uint32_t raw = m_in.U32();
    const uint32_t size = m_settings.dataSize;
    switch (form & 3) {
    case 0:
        return size != 0 ? raw % size : raw;
    case 1:
        return static_cast<uint32_t>(uint64_t{m_layout.topLine} * m_layout.bytesPerRow) - 64 +
               raw % 256;
    case 2:
        return raw;
    default:
        return kHexUnset;
    }
}

void HexMath::Key(uint8_t key, bool shift) {
    // A page is a row less than the rows in view; with no row in view there is none.
    const int64_t row = m_layout.bytesPerRow;
    const int64_t page = m_layout.visibleRows > 0 ? int64_t{m_layout.visibleRows - 1} * row : 0;
    auto delta = [](int64_t bytes) {
        return static_cast<int32_t>(std::clamp<int64_t>(bytes, -std::numeric_limits<int32_t>::max(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    if (shift && m_anchor == kHexUnset)
        m_anchor = m_caret.offset;
    switch (key) {
    case kKeyPageUp:
        return MoveCaret(delta(-page), m_caret.highNibble, shift);
    case kKeyPageDown:
        return MoveCaret(delta(page), m_caret.highNibble, shift);
    case kKeyEnd:
        return MoveCaret(0x7FFFFFF, false, shift);
    case kKeyHome:
        return MoveCaret(-0x8000000, true, shift);
    case kKeyLeft:
        return m_caret.highNibble ? MoveCaret(-1, false, shift) : MoveCaret(0, true, shift);
    case kKeyUp:
        return MoveCaret(delta(-row), m_caret.highNibble, shift);
    case kKeyRight:
        return m_caret.highNibble ? MoveCaret(0, false, shift) : MoveCaret(1, true, shift);
    case kKeyDown:
        return MoveCaret(delta(row), m_caret.highNibble, shift);
    default:
        return; // not a caret key
    }
}

void HexMath::MoveCaret(int32_t delta, bool highNibble, bool shift) {
    const uint32_t size = m_settings.dataSize;
    if (size == 0)
        return; // with no bytes the control has nowhere to go
    if (!shift)
        m_anchor = m_selStart = m_selEnd = kHexUnset;
    const uint32_t from = m_caret.offset;
    const CaretStop to = MoveCaretTarget(from, delta, highNibble, size);

    // Clamped at both ends: past the last byte onto its low digit, before the first onto its
    // high digit; a move that stops on a byte keeps the digit asked for.
    const Wide wanted = Wide{from} + delta;
    const CaretStop expected = wanted >= size ? CaretStop{size - 1, false}
                               : wanted < 0   ? CaretStop{0, true}
                                            : CaretStop{static_cast<uint32_t>(wanted), highNibble};
    if (!(to == expected)) {
        m_problem = "a move of " + Num(delta) + " from " + Num(from) + " in " + Num(size) +
                    " bytes went to " + Num(to.offset) + (to.highNibble ? " high" : " low");
        return;
    }
    if (shift && m_anchor != kHexUnset) {
        m_selStart = std::min(m_anchor, to.offset);
        m_selEnd = std::max(m_anchor, to.offset);
    }
    m_caret = to;
    MakeVisible(to.offset, to.offset);
    CheckCaretInView();
}

// As the control scrolls: rows only in a multi-line control, both clamped to their limits.
void HexMath::MakeVisible(uint32_t start, uint32_t end) {
    if (const auto row = MakeVisibleTopLine(m_layout, start, end); row && m_settings.multiLine)
        m_layout.topLine = std::min(*row, m_layout.maxTopLine);
    if (const auto x = MakeVisibleScrollX(m_layout, start, end)) {
        const int64_t limit = std::max(m_layout.maxScrollX, 0);
        m_layout.scrollX = static_cast<uint32_t>(std::clamp<int64_t>(*x, 0, limit));
    }
}

std::string Describe(const std::optional<CaretBox>& box) {
    if (!box)
        return "none";
    return Num(box->x) + "," + Num(box->y) + " " + Num(box->width) + "x" + Num(box->height);
}

// The caret block over a digit, held (where no pixel field was capped) to the rule that places
// it: only in the visible rows, one cell wide from 1 pixel below its row's top to the row's
// bottom, cut 2 pixels beyond the data rectangle on either side.
std::optional<CaretBox> HexMath::CaretBoxOf(const CaretStop& stop) {
    const HexLayout& l = m_layout;
    const std::optional<CaretBox> box = ComputeCaretBox(l, stop.offset, stop.highNibble);
    if (!Uncapped())
        return box;

    const Wide cw = l.charWidth;
    const Wide bpr = l.bytesPerRow;
    const Wide row = Wide{stop.offset} / bpr - l.topLine;
    const Wide x = Wide{l.dataRect.left} + l.hexX - Wide{l.scrollX} +
                   cw * (3 * (stop.offset % bpr) + (stop.highNibble ? 0 : 1));
    const Wide clipLeft = Wide{l.dataRect.left} - 2;
    const Wide clipRight = Wide{l.dataRect.right} + 2;
    std::optional<CaretBox> expected;
    if (row >= 0 && row < l.visibleRows && x + cw > clipLeft && x <= l.dataRect.right) {
        const Wide from = std::max(x, clipLeft);
        const Wide height = (row + 1 == l.visibleRows ? l.lastRowHeight : l.lineHeight) - 1;
        expected = CaretBox{static_cast<int32_t>(from),
                            static_cast<int32_t>(l.dataRect.top + row * l.lineHeight + 1),
                            static_cast<int32_t>(std::min(x + cw, clipRight) - from),
                            static_cast<int32_t>(height)};
    }
    if (box != expected)
        m_problem = "the caret block of " + Num(stop.offset) +
                    (stop.highNibble ? " high" : " low") + " is " + Describe(box) + ", not " +
                    Describe(expected);
    return box;
}

// A caret just brought into view stands in the rows and columns shown, its block covers its
// digit, and a click on that digit finds the same caret again.
void HexMath::CheckCaretInView() {
    const HexLayout& l = m_layout;
    const Wide cw = l.charWidth;
    const Wide bpr = l.bytesPerRow;
    const Wide offset = m_caret.offset;
    const Wide row = offset / bpr - l.topLine;
    if (m_settings.multiLine && l.fullRows > 0 &&
        (row < 0 || row > l.fullRows || (row == l.fullRows && offset % bpr != 0))) {
        m_problem = "caret " + Num(offset) + " brought into view stands on row " + Num(row) +
                    " of " + Num(l.fullRows) + " full rows";
        return;
    }
    const Wide left = l.dataRect.left;
    const Wide right = l.dataRect.right;
    const Wide digitX = left + l.hexX - Wide{l.scrollX} + 3 * cw * (offset % bpr);
    if (!Uncapped() || right - left < 2 * cw + left || l.fullRows == 0)
        return; // too narrow or too wide for a whole byte to be brought into view
    if (digitX < left || digitX + 2 * cw > right) {
        m_problem = "caret " + Num(offset) + " brought into view has its digits at " + Num(digitX) +
                    " in " + Num(left) + ".." + Num(right);
        return;
    }
    if (row < 0 || row >= l.visibleRows)
        return; // the row just after the full ones, which is not drawn here
    const std::optional<CaretBox> box = CaretBoxOf(m_caret);
    if (!m_problem.empty())
        return;
    if (!box || box->width != cw) {
        m_problem =
            "the caret of " + Num(offset) + " brought into view has the block " + Describe(box);
        return;
    }
    const CaretStop hit = HexHitTest(l, m_settings.dataSize, box->x, box->y - 1);
    if (!(hit == m_caret))
        m_problem = "a click on the caret of " + Num(offset) + " finds " + Num(hit.offset) +
                    (hit.highNibble ? " high" : " low");
}

void HexMath::HitTest(int32_t x, int32_t y) {
    const HexLayout& l = m_layout;
    const uint32_t size = m_settings.dataSize;
    const CaretStop hit = HexHitTest(l, m_settings.dataSize, x, y);
    if (size == 0) {
        if (hit.offset != kHexUnset)
            m_problem = "a hit in no data finds " + Num(hit.offset);
        return;
    }
    if (hit.offset >= size) {
        m_problem = "a hit at " + Num(x) + "," + Num(y) + " finds " + Num(hit.offset) +
                    " past the " + Num(size) + " bytes";
        return;
    }
    // Unless it ran past the data, a point falls on a row from the first visible one to the one
    // just after the last.
    const Wide row = Wide{hit.offset} / l.bytesPerRow - l.topLine;
    const bool pastEnd = hit.offset == size - 1 && !hit.highNibble;
    if (!pastEnd && (row < 0 || row > l.visibleRows)) {
        m_problem = "a hit at " + Num(x) + "," + Num(y) + " finds row " + Num(row) + " of " +
                    Num(l.visibleRows) + " visible";
        return;
    }
    CaretBoxOf(hit); // a click places the caret there
}

void HexMath::Outline(uint32_t start, uint32_t end) {
    const HexLayout& l = m_layout;
    // Where the first visible row stands, worked out here on its own.
    struct {
        Wide left, top, right;
    } frame;
    frame.left = Wide{l.dataRect.left} + l.hexX - Wide{l.scrollX};
    frame.top = l.dataRect.top;
    frame.right = frame.left + Wide{l.charWidth} * (3 * Wide{l.bytesPerRow} - 1);
    HighlightOutline points;
    const int count = BuildHighlightOutline(l, common::ByteRange::FromEnds(start, end), points);

    const Wide bpr = l.bytesPerRow;
    const Wide first = Wide{l.topLine} * bpr;
    const Wide s = Wide{start} - first;
    const Wide e = Wide{end} - first + 1;
    const std::string range = Num(start) + ".." + Num(end) + " from byte " + Num(first);
    const bool shown = e > 0 && s < Wide{l.visibleRows} * bpr;
    if ((count != 0) != shown || (shown && (count < 4 || count > 8))) {
        m_problem = "the outline of " + range + " has " + Num(count) + " corners";
        return;
    }
    const Wide lh = l.lineHeight;
    const Wide lowest = frame.top + (std::max(s / bpr, e / bpr) + 1) * lh;
    // A range that ends before a row starts (an empty one, or a reversed pair) puts its right
    // side on the blank cell before the row's first digit.
    const Wide leftmost = frame.left + std::min(-2, 2 - l.charWidth);
    for (int i = 0; i < count; ++i) {
        const OutlinePoint& p = points[i];
        const OutlinePoint& next = points[(i + 1) % count];
        if (p.x != next.x && p.y != next.y) {
            m_problem = "the outline of " + range + " has a slanted side after corner " + Num(i);
            return;
        }
        if (p.x < leftmost || p.x > frame.right + 2 || p.y < frame.top - lh || p.y > lowest) {
            m_problem = "corner " + Num(i) + " of the outline of " + range + " at " + Num(p.x) +
                        "," + Num(p.y) + " lies outside the rows it frames";
            return;
        }
    }
    // An empty range, as an empty node gives, is a sliver whose right side lies cw - 4 pixels
    // left of its left side.
    if (start != 0 && end == start - 1 && s > 0 && shown &&
        (count != 4 || points[0].x - points[2].x != l.charWidth - 4))
        m_problem = "the outline of the empty range at " + range + " is not a sliver";
}

// A range brought into view shows one of its ends in the full rows (the byte just after them
// counts), or covers them all. A reversed pair stands for its start byte.
void HexMath::RangeInView(uint32_t start, uint32_t end) {
    const uint32_t size = m_settings.dataSize;
    if (size == 0)
        return;
    start = std::min(start, size - 1); // ends are stored clamped to the data
    end = std::min(end, size - 1);
    MakeVisible(start, end);
    const HexLayout& l = m_layout;
    if (!m_settings.multiLine || l.fullRows == 0)
        return;
    const Wide first = Wide{l.topLine} * l.bytesPerRow;
    const Wide pastFull = first + Wide{l.fullRows} * l.bytesPerRow;
    auto inView = [&](Wide offset) { return first <= offset && offset <= pastFull; };
    const bool ok = end < start
                        ? inView(start)
                        : inView(start) || inView(end) || (start <= first && end >= pastFull);
    if (!ok)
        m_problem = "range " + Num(start) + ".." + Num(end) + " brought into view, but rows " +
                    Num(first) + ".." + Num(pastFull) + " are shown";
}

// Pointer positions stay within what a widget can be given (Qt caps widget sizes at 2^24 - 1),
// and the drag box is the platform's drag distance, a few pixels.
void HexMath::Pointer(int32_t x, int32_t y, uint8_t cx, uint8_t cy, uint16_t beyond) {
    x %= 1 << 24;
    y %= 1 << 24;
    const platform::CRect box = DragStartBox(x, y, cx, cy);
    if (box.Width() != cx || box.Height() != cy || PtInRect(box, x, y) != (cx > 0 && cy > 0)) {
        m_problem = "the drag box of " + Num(cx) + "x" + Num(cy) + " around " + Num(x) + "," +
                    Num(y) + " is " + Num(box.Width()) + "x" + Num(box.Height());
        return;
    }
    // Farther past the edge scrolls no slower, from 7 ticks a step down to 1.
    const uint16_t delay = AutoScrollDelay(beyond);
    const uint16_t farther = AutoScrollDelay(int64_t{beyond} + 1);
    if (delay < 1 || delay > 7 || farther > delay || (beyond >= 29 && delay != 1) ||
        (beyond <= 3 && delay != 7))
        m_problem = "auto-scroll waits " + Num(delay) + " ticks " + Num(beyond) +
                    " pixels past the edge, " + Num(farther) + " one pixel farther";
}

InputOutcome HexMath::Run() {
    const uint8_t flags = m_in.Byte();
    const uint8_t metricForms = m_in.Byte();
    const uint8_t countForms = m_in.Byte();
    m_settings.multiLine = (flags & 0x01) == 0;
    m_settings.autoBytesPerRow = (flags & 0x02) != 0;
    m_settings.showAddress = (flags & 0x04) != 0;
    m_settings.showText = (flags & 0x08) != 0;
    m_settings.addressDigits = m_in.Byte();
    m_settings.charWidth = TakeMetric(metricForms, m_in.U32());
    m_settings.lineHeight = TakeMetric(metricForms >> 2, m_in.U32());
    m_settings.clientWidth = TakeClientSize(metricForms >> 4, m_in.U32());
    m_settings.clientHeight = TakeClientSize(metricForms >> 6, m_in.U32());
    m_settings.bytesPerRowSetting = TakeCount(countForms, m_in.U32());
    m_settings.dataSize = TakeCount(countForms >> 2, m_in.U32());
    m_settings.topLine = TakeCount(countForms >> 4, m_in.U32());
    m_settings.scrollX = TakeCount(countForms >> 6, m_in.U32());
    const uint32_t caret = m_in.U32();
    m_caret = {m_settings.dataSize != 0 ? caret % m_settings.dataSize : 0, true};

    InputOutcome outcome;
    if (!Layout()) {
        outcome.problem = m_problem;
        return outcome;
    }
    for (int op = 0; op < kMaxOperations && !m_in.AtEnd() && m_problem.empty(); ++op) {
        const uint8_t code = m_in.Byte();
        const unsigned options = code >> 3;
        switch (code & 7) {
        case 0:
        case 1:
            Key(m_in.Byte(), (options & 1) != 0);
            break;
        case 2:
            MoveCaret(m_in.I32(), (options & 1) != 0, (options & 2) != 0);
            break;
        case 3: {
            const int32_t x =
                (options & 1) != 0 ? m_layout.dataRect.left - 64 + m_in.Byte() * 8 : m_in.I32();
            const int32_t y =
                (options & 2) != 0 ? m_layout.dataRect.top - 64 + m_in.Byte() * 8 : m_in.I32();
            HitTest(x, y);
            break;
        }
        case 4: {
            const uint32_t start = TakeOffset(options);
            const uint32_t end = (options & 4) != 0 ? start - 1 : TakeOffset(options >> 3);
            if (start != kHexUnset && end != kHexUnset)
                Outline(start, end);
            break;
        }
        case 5: {
            if ((options & 1) != 0 && m_selStart != kHexUnset) {
                RangeInView(m_selStart, m_selEnd);
                break;
            }
            const uint32_t start = TakeOffset(options >> 1);
            RangeInView(start, TakeOffset(options >> 3));
            break;
        }
        case 6: {
            // A resize: the layout runs again from the scroll position reached.
            m_settings.clientWidth = TakeClientSize(options, m_in.U32());
            m_settings.clientHeight = TakeClientSize(options >> 2, m_in.U32());
            m_settings.topLine = m_layout.topLine;
            m_settings.scrollX = m_layout.scrollX;
            Layout();
            break;
        }
        default: {
            const int32_t x = m_in.I32();
            const int32_t y = m_in.I32();
            const uint8_t cx = m_in.Byte();
            const uint8_t cy = m_in.Byte();
            Pointer(x, y, cx, cy, m_in.U16());
            break;
        }
        }
        if (m_settings.dataSize != 0)
            ++outcome.items;
    }
    outcome.problem = m_problem;
    return outcome;
}

} // namespace

InputOutcome RunHexMathInput(const uint8_t* data, size_t size) {
    InputReader reader(data, size);
    return HexMath(reader).Run();
}
