#include "hexview/hex_view_painter.h"

#include "hexview/hex_view_text.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QtMath>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace hexview {

namespace {

// Coordinates handed to the painter are pulled in to this far outside the client area. Every
// shape drawn is an axis-aligned rectangle or a rectilinear polygon, so clamping its corners
// leaves its visible part unchanged while keeping the rasterizer's numbers small.
constexpr int64_t kOutside = 64;

struct PixelBounds {
    int64_t left, top, right, bottom;
    int X(int64_t x) const { return static_cast<int>(std::clamp(x, left, right)); }
    int Y(int64_t y) const { return static_cast<int>(std::clamp(y, top, bottom)); }
    // A rectangle given by left, top and the exclusive right and bottom edges.
    QRect Rect(int64_t l, int64_t t, int64_t r, int64_t b) const {
        const int x0 = X(l), y0 = Y(t), x1 = X(r), y1 = Y(b);
        return QRect(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    }
};

PixelBounds BoundsAround(QSize client) {
    return {-kOutside, -kOutside, client.width() + kOutside, client.height() + kOutside};
}

// One logical pixel wide, with square ends and corners, so that every corner pixel is lit.
QPen OutlinePen(const QColor& colour) {
    return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// A 1-pixel outline through integer corners lights the pixels right of and below each corner at
// any scale: the pen is one logical pixel wide and runs through the pixels' centres.
QPolygonF OutlinePath(const QPolygon& corners) {
    return QPolygonF(corners).translated(0.5, 0.5);
}

// The columns of a row whose cells reach into [clipLeft, clipRight), for cells `stride` pixels
// apart per byte starting at rowLeft. The last column is still to be limited to the row's bytes.
struct ColumnWindow {
    int64_t first = 0;
    int64_t last = -1;
};

ColumnWindow VisibleColumns(int64_t rowLeft, int64_t stride, int64_t clipLeft, int64_t clipRight) {
    ColumnWindow window;
    window.first = rowLeft >= clipLeft ? 0 : (clipLeft - rowLeft) / stride;
    window.last = clipRight - 1 < rowLeft ? -1 : (clipRight - 1 - rowLeft) / stride;
    return window;
}

// The columns [first, last] of a row of `count` bytes starting at byte `rowFirst` that lie in the
// inclusive range [lo, hi]; nothing when none does (a reversed range contains no byte).
struct ColumnRun {
    int64_t first;
    int64_t last;
};

std::optional<ColumnRun> RunInRow(uint32_t rowFirst, uint32_t count, uint32_t lo, uint32_t hi) {
    const uint64_t rowLast = uint64_t{rowFirst} + count - 1;
    const uint64_t a = std::max<uint64_t>(rowFirst, lo);
    const uint64_t b = std::min<uint64_t>(rowLast, hi);
    if (lo > hi || a > b)
        return std::nullopt;
    return ColumnRun{static_cast<int64_t>(a - rowFirst), static_cast<int64_t>(b - rowFirst)};
}

// The left and the exclusive right edge of a column, in client pixels.
struct ColumnEdges {
    int64_t left;
    int64_t right;
};

ColumnEdges AddressColumn(const HexLayout& layout, uint32_t addressDigits) {
    const int64_t left = int64_t{layout.dataRect.left} - layout.scrollX; // scrolls with the row
    return {left, left + int64_t{std::min(addressDigits, kMaxAddressDigits)} * layout.charWidth};
}

ColumnEdges HexColumn(const HexLayout& layout) {
    const HexRowEdges edges = FirstRowEdges(layout);
    return {edges.left, edges.right};
}

ColumnEdges TextColumn(const HexLayout& layout) {
    const int64_t cw = layout.charWidth;
    const int64_t bpr = layout.bytesPerRow;
    const int64_t left = int64_t{layout.dataRect.left} + layout.hexX + cw * (3 * bpr - 1) +
                         kColumnGap - int64_t{layout.scrollX};
    return {left, left + bpr * cw};
}

// Calls fn(first byte, byte count, top) for each visible row that holds data. The row below the
// partial last row lies wholly outside the clip rectangle and is left out.
template <typename Fn> void ForEachVisibleRow(const HexLayout& layout, uint32_t dataSize, Fn&& fn) {
    for (uint32_t k = 0; k < layout.visibleRows; ++k) {
        const uint64_t first = (uint64_t{layout.topLine} + k) * layout.bytesPerRow;
        if (first >= dataSize)
            break;
        const auto count =
            static_cast<uint32_t>(std::min<uint64_t>(layout.bytesPerRow, dataSize - first));
        fn(static_cast<uint32_t>(first), count,
           int64_t{layout.dataRect.top} + int64_t{k} * layout.lineHeight);
    }
}

// Calls fn(first byte, byte count, first column, last column, top) for each visible row with the
// columns [first column, last column] of it that hold data and lie in `window`; rows with none are
// skipped.
template <typename Fn>
void ForEachVisibleCellRun(const HexLayout& layout, uint32_t dataSize, const ColumnWindow& window,
                           Fn&& fn) {
    ForEachVisibleRow(layout, dataSize, [&](uint32_t first, uint32_t count, int64_t top) {
        const int64_t c0 = window.first;
        const int64_t c1 = std::min<int64_t>(window.last, int64_t{count} - 1);
        if (c0 <= c1)
            fn(first, count, c0, c1, top);
    });
}

} // namespace

QSize HexImageDeviceSize(QSize client, qreal dpr) {
    return QSize(qCeil(client.width() * dpr), qCeil(client.height() * dpr));
}

void PresentClientImage(QPainter& painter, const QImage& image, const QRect& update,
                        const QRect* caret) {
    painter.setClipRect(update);
    painter.drawImage(QPoint(0, 0), image);
    if (caret == nullptr)
        return;
    // The caret's device pixels, inverted: whole device pixels, so the block stays crisp.
    const qreal dpr = image.devicePixelRatio();
    const QRect logical = *caret & update;
    const QRect deviceRect =
        QRectF(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr, logical.height() * dpr)
            .toAlignedRect() &
        image.rect();
    if (deviceRect.isEmpty())
        return;
    QImage inverted = image.copy(deviceRect);
    inverted.invertPixels();
    inverted.setDevicePixelRatio(dpr);
    painter.drawImage(QPointF(deviceRect.topLeft()) / dpr, inverted);
}

HexViewPainter::HexViewPainter(const HexViewColours& colours, HexGlyphs& glyphs,
                               const HexPaintState& state)
    : m_colours(colours), m_glyphs(glyphs), m_state(state), m_layout(state.layout) {}

void HexViewPainter::Paint(QPainter& painter) {
    // Everything but the background keeps to the column clip.
    const PixelBounds bounds = BoundsAround(m_state.client);
    const ClipEdges edges = ColumnClip(m_layout);
    const QRect clip = bounds.Rect(edges.left, edges.top, edges.right, edges.bottom);
    PaintBackground(painter, clip);
    painter.setClipRect(clip);
    if (m_state.settings.showAddress)
        PaintAddressColumn(painter);
    PaintHexColumn(painter);
    if (m_state.settings.showText)
        PaintTextColumn(painter);
}

void HexViewPainter::PaintBackground(QPainter& painter, const QRect& clip) {
    const QSize client = m_state.client;
    // The columns fill their own rectangles opaquely, so the background under them would only be
    // painted over. What is left out is kept a pixel inside each column, and the strips around
    // overlap, so that rounding at a fractional scale cannot leave a device pixel unfilled.
    std::vector<QRect> covered;
    if (HasBytes()) {
        const PixelBounds bounds = BoundsAround(client);
        std::vector<ColumnEdges> columns{HexColumn(m_layout)};
        if (m_state.settings.showAddress)
            columns.push_back(AddressColumn(m_layout, m_state.settings.addressDigits));
        if (m_state.settings.showText)
            columns.push_back(TextColumn(m_layout));
        for (const ColumnEdges& column : columns) {
            const QRect filled = bounds.Rect(column.left, m_layout.dataRect.top, column.right,
                                             m_layout.dataRect.bottom);
            const QRect inside = (filled & clip).adjusted(1, 1, -1, -1);
            if (!inside.isEmpty())
                covered.push_back(inside);
        }
    }
    if (covered.empty()) {
        painter.fillRect(QRect(QPoint(0, 0), client), m_colours.background);
        return;
    }
    // Every column spans the rows of the data rectangle: a strip above and below them, and
    // strips of the full height between them.
    std::sort(covered.begin(), covered.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    const int top = covered.front().top();
    const int bottom = covered.front().bottom() + 1;
    painter.fillRect(QRect(0, 0, client.width(), top), m_colours.background);
    painter.fillRect(QRect(0, bottom, client.width(), client.height() - bottom),
                     m_colours.background);
    int x = 0;
    for (const QRect& column : covered) {
        if (column.left() > x)
            painter.fillRect(QRect(x, 0, column.left() - x, client.height()), m_colours.background);
        x = std::max(x, column.right() + 1);
    }
    if (x < client.width())
        painter.fillRect(QRect(x, 0, client.width() - x, client.height()), m_colours.background);
}

void HexViewPainter::PaintAddressColumn(QPainter& painter) {
    if (!HasBytes())
        return;
    const PixelBounds bounds = BoundsAround(m_state.client);
    const ColumnEdges edges = AddressColumn(m_layout, m_state.settings.addressDigits);
    const int64_t left = edges.left;
    const int64_t right = edges.right;
    const QRect column = bounds.Rect(left, m_layout.dataRect.top, right, m_layout.dataRect.bottom);
    painter.fillRect(column, m_colours.addressBack);
    if (right <= ColumnClip(m_layout).left)
        return;

    // An address with more digits than the column holds is cut at the column's edge.
    painter.save();
    painter.setClipRect(column, Qt::IntersectClip);
    painter.setPen(m_colours.addressText);
    ForEachVisibleRow(m_layout, m_state.dataSize, [&](uint32_t first, uint32_t, int64_t top) {
        m_glyphs.Draw(painter, static_cast<int>(left), static_cast<int>(top), m_layout.charWidth,
                      FormatAddress(first, m_state.settings.addressDigits));
    });
    painter.restore();
}

void HexViewPainter::PaintHexColumn(QPainter& painter) {
    if (!HasBytes())
        return;
    const PixelBounds bounds = BoundsAround(m_state.client);
    const int64_t cw = m_layout.charWidth;
    const int64_t lh = m_layout.lineHeight;
    const ColumnEdges edges = HexColumn(m_layout);
    const int64_t rowLeft = edges.left;
    const int64_t rowRight = edges.right;
    const ClipEdges clip = ColumnClip(m_layout);
    painter.fillRect(
        bounds.Rect(rowLeft, m_layout.dataRect.top, rowRight, m_layout.dataRect.bottom),
        m_colours.hexBack);

    const bool highlight = m_state.highlight && FramesBytes(*m_state.highlight);
    QPolygon outline;
    if (highlight) {
        HighlightOutline points;
        const int count = BuildHighlightOutline(m_layout, *m_state.highlight, points);
        for (int i = 0; i < count; ++i)
            outline.append(QPoint(bounds.X(points[i].x), bounds.Y(points[i].y)));
        if (!outline.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_colours.highlightBack);
            painter.drawPolygon(outline);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(OutlinePen(m_colours.highlightFrame));
            painter.drawPolygon(OutlinePath(outline));
        }
    }

    const bool focus = m_state.focus;
    // One-row controls show the selection only while they have the focus.
    const bool selection = !m_state.selection.IsEmpty() && (focus || m_state.settings.multiLine);
    const ColumnWindow window = VisibleColumns(rowLeft, 3 * cw, clip.left, clip.right);
    std::string text;
    ForEachVisibleCellRun(
        m_layout, m_state.dataSize, window,
        [&](uint32_t first, uint32_t count, int64_t c0, int64_t c1, int64_t top) {
            text.clear();
            AppendHexCells(text, m_state.data + first + c0, static_cast<size_t>(c1 - c0 + 1));
            const int y = static_cast<int>(top);
            // Draws the digits of columns [run.first, run.last] that are in the window again.
            auto drawRun = [&](const ColumnRun& run, const QColor& colour) {
                const int64_t a = std::max(run.first, c0);
                const int64_t b = std::min(run.last, c1);
                if (a > b)
                    return;
                painter.setPen(colour);
                const std::string_view digits(text);
                m_glyphs.Draw(painter, static_cast<int>(rowLeft + 3 * cw * a), y,
                              m_layout.charWidth,
                              digits.substr(static_cast<size_t>(3 * (a - c0)),
                                            static_cast<size_t>(3 * (b - a) + 2)));
            };

            painter.setPen(m_colours.hexText);
            m_glyphs.Draw(painter, static_cast<int>(rowLeft + 3 * cw * c0), y, m_layout.charWidth,
                          text);
            if (highlight) {
                if (const auto run =
                        RunInRow(first, count, m_state.highlight->first, m_state.highlight->last()))
                    drawRun(*run, m_colours.highlightText);
            }
            if (selection) {
                if (const auto run =
                        RunInRow(first, count, m_state.selection.first, m_state.selection.last)) {
                    // The band reaches one pixel past the run's last digit and leaves the top
                    // pixel row of the line free.
                    painter.fillRect(bounds.Rect(rowLeft + cw * 3 * run->first, top + 1,
                                                 rowLeft + cw * (3 * run->last + 2) + 1, top + lh),
                                     focus ? m_colours.selBackFocus : m_colours.selBack);
                    drawRun(*run, focus ? m_colours.selTextFocus : m_colours.selText);
                }
            }
        });

    // The outline once more on top of the digits and the selection; the closing segment back to
    // the first point was drawn by the polygon.
    if (!outline.isEmpty()) {
        painter.setPen(OutlinePen(m_colours.highlightFrame));
        painter.drawPolyline(OutlinePath(outline));
    }
}

void HexViewPainter::PaintTextColumn(QPainter& painter) {
    if (!HasBytes())
        return;
    const PixelBounds bounds = BoundsAround(m_state.client);
    const int64_t cw = m_layout.charWidth;
    const ColumnEdges edges = TextColumn(m_layout);
    const int64_t left = edges.left;
    const int64_t right = edges.right;
    painter.fillRect(bounds.Rect(left, m_layout.dataRect.top, right, m_layout.dataRect.bottom),
                     m_colours.textBack);

    const ClipEdges clip = ColumnClip(m_layout);
    const ColumnWindow window = VisibleColumns(left, cw, clip.left, clip.right);
    painter.setPen(m_colours.textText);
    std::string text;
    ForEachVisibleCellRun(m_layout, m_state.dataSize, window,
                          [&](uint32_t first, uint32_t, int64_t c0, int64_t c1, int64_t top) {
                              text.clear();
                              AppendTextCells(text, m_state.data + first + c0,
                                              static_cast<size_t>(c1 - c0 + 1));
                              m_glyphs.Draw(painter, static_cast<int>(left + cw * c0),
                                            static_cast<int>(top), m_layout.charWidth, text);
                          });
}

} // namespace hexview
