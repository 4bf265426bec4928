// The device pixels that the painter lights for one glyph of an aliased font, taken once from the
// painter itself and then written straight into the image. Without antialiasing a glyph covers a
// pixel fully or not at all, so writing the pen's colour into the lit pixels gives exactly what the
// painter would draw, for a fraction of its cost per glyph.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QRawFont>
#include <QRect>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hexview {

// A horizontal run of lit pixels, relative to the glyph's anchor.
struct GlyphSpan {
    int dy;
    int dx;
    int length;
};

struct GlyphMask {
    // False when the glyph has partly covered pixels or could not be captured: the painter must
    // draw it itself.
    bool twoLevel = false;
    QRect bounds; // every span lies within, relative to the anchor
    std::vector<GlyphSpan> spans;
    // The logical origin the glyph was captured at; the anchor is the device pixel (0, 0) there.
    QPoint capturedAt;
};

class GlyphMasks {
public:
    // Forgets every mask when the font or the scale differs from those they were taken with.
    // Returns false for a scale whose device positions are not whole pixels apart every few
    // logical pixels; such a scale is left to the painter.
    bool Use(const QRawFont& font, qreal scale, QPainter::RenderHints hints);
    // The mask of `glyph` with its baseline origin at the logical point `origin`, and the device
    // pixel its spans are relative to.
    const GlyphMask& Find(quint32 glyph, QPoint origin, QPoint& anchor);
    // Writes `argb` into the pixels of `mask` at `anchor`; the caller has made sure they lie
    // within the image.
    static void Fill(QImage& image, const GlyphMask& mask, QPoint anchor, quint32 argb);

private:
    GlyphMask Capture(quint32 glyph, QPoint phase) const;

    QRawFont m_font;
    qreal m_scale = 0;
    QPainter::RenderHints m_hints;
    // Logical positions this far apart are whole device pixels apart; a glyph's pixels depend
    // only on its position modulo this period.
    int m_period = 0;
    // Keyed by glyph and the phase of its origin within the period.
    std::unordered_map<uint64_t, GlyphMask> m_masks;
};

} // namespace hexview
