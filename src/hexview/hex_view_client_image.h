// The client area as last painted. A paint redraws the off-screen image only when what it shows
// changed since (MarkStale), when the area's size or pixel ratio changed, or when the whole area
// is asked for, as the bytes' owner may have changed them behind the view's back; a caret blink
// just copies the caret's rectangle from the image again.
#pragma once

#include "hexview/hex_view_colours.h"
#include "hexview/hex_view_glyphs.h"
#include "hexview/hex_view_painter.h"

#include <QFont>
#include <QImage>
#include <QRect>

class QPainter;

namespace hexview {

// The font the cells are drawn and measured in: `font` without antialiasing.
QFont HexCellFont(const QFont& font);

class HexClientImage {
public:
    explicit HexClientImage(const HexViewColours& colours) : m_colours(colours) {}

    // The glyphs are drawn in `cellFont` (see HexCellFont) from the next render on.
    void SetCellFont(const QFont& cellFont) { m_glyphs.SetFont(cellFont); }
    // What the image shows changed: the next paint draws it afresh, however small its rectangle.
    void MarkStale() { m_stale = true; }

    // Paints the rectangle `update` of the client area with `painter`, which paints on the
    // client area; `caret`, when given, is inverted over the image as it is copied out.
    void Paint(QPainter& painter, const QRect& update, const HexPaintState& state,
               const QRect* caret);
    // Draws the whole client area into the image at `dpr` device pixels per logical pixel.
    void Render(const HexPaintState& state, qreal dpr);

private:
    const HexViewColours m_colours;
    HexGlyphs m_glyphs;
    QImage m_image;
    bool m_stale = true;
};

} // namespace hexview
