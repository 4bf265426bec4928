// Painting: the client area is drawn into an off-screen image, only the rows (and, within a row,
// only the bytes) that reach into the clip rectangle, and the image reaches the screen in one
// call. The caret is inverted over the image as it is copied out, so a blink costs one small copy.
//
// The painter reads one snapshot of what the view shows and draws it; it changes nothing. All
// figures are logical pixels; the image it draws into carries the device pixel ratio.
#pragma once

#include "hexview/hex_view_colours.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_glyphs.h"
#include "hexview/hex_view_settings.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

class QPainter;

namespace hexview {

// What one paint shows.
struct HexPaintState {
    const HexLayout& layout;
    const HexViewSettings& settings;
    const uint8_t* data;
    uint32_t dataSize;
    // Framed when it frames bytes at all (FramesBytes).
    std::optional<common::ByteRange> highlight;
    HexSelection selection;
    bool focus;
    QSize client;
};

class HexViewPainter {
public:
    // All three must outlive the painter; the glyphs carry the cell font.
    HexViewPainter(const HexViewColours& colours, HexGlyphs& glyphs, const HexPaintState& state);

    // Draws the whole client area.
    void Paint(QPainter& painter);

private:
    bool HasBytes() const { return m_state.data != nullptr && m_state.dataSize != 0; }
    // The background wherever no column fills; `clip` is the columns' clip rectangle.
    void PaintBackground(QPainter& painter, const QRect& clip);
    void PaintAddressColumn(QPainter& painter);
    void PaintHexColumn(QPainter& painter);
    void PaintTextColumn(QPainter& painter);

    const HexViewColours& m_colours;
    HexGlyphs& m_glyphs;
    const HexPaintState& m_state;
    const HexLayout& m_layout;
};

// The client image's size in device pixels for a client of `client` logical pixels.
QSize HexImageDeviceSize(QSize client, qreal dpr);

// Draws `image` within `update` and, when `caret` is given, the caret's rectangle of it inverted.
void PresentClientImage(QPainter& painter, const QImage& image, const QRect& update,
                        const QRect* caret);

} // namespace hexview
