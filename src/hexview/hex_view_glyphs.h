// Draws row texts cell by cell. Every character is placed at a whole multiple of the cell width,
// so digits stand exactly where the layout's integer cells put them even when the font's advance
// is fractional, and no text shaping runs during a paint. Blanks are skipped, not drawn. Into an
// image, glyphs are written from masks taken from the painter; whatever the masks cannot reproduce
// exactly is left to the painter.
#pragma once

#include "hexview/hex_view_glyph_masks.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <string_view>

class QPainter;

namespace hexview {

class HexGlyphs {
public:
    // Rebuilds the glyph table when `font` differs from the one in use.
    void SetFont(const QFont& font);
    // Draws `text` in the pen's colour with its first cell's top left corner at (x, top).
    void Draw(QPainter& painter, int x, int top, int cellWidth, std::string_view text);

private:
    // Where glyphs can be written directly: the image, the device pixels that are inside the
    // clip with a pixel to spare, and the pen's pixel value. No image when the painter's state
    // is one the masks do not reproduce.
    struct DirectTarget {
        QImage* image = nullptr;
        QRect safe;
        quint32 argb = 0;
    };
    DirectTarget DirectTargetOf(const QPainter& painter);

    QFont m_font;
    bool m_hasFont = false;
    QRawFont m_rawFont;
    int m_ascent = 0;
    std::array<quint32, 128> m_glyphForChar{};
    QGlyphRun m_run;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
    GlyphMasks m_masks;
};

} // namespace hexview
