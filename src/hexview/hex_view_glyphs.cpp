/*
 * Turns a row's text into glyphs, each either written straight into the painter's image or queued
 * for the painter to draw. SetFont builds the table from character to glyph and has to run before
 * Draw, which asks DirectTargetOf once per call whether the painter's state allows direct writes.
 * Glyphs that cannot be written directly collect in m_indexes and m_positions and go out in one
 * drawGlyphRun at the end.
 */
#include "hexview/hex_view_glyphs.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

namespace hexview {

void HexGlyphs::SetFont(const QFont& font) {
    if (m_hasFont && font == m_font)
        return;
    m_font = font;
    m_hasFont = true;
    m_rawFont = QRawFont::fromFont(font);
    m_ascent = QFontMetrics(font).ascent();
    QString ascii;
    // One QChar per code, with a dot for control codes and 0x7F, so that entry c of the index list
    // belongs to character c.
    for (int c = 0; c < 128; ++c)
        ascii.append(QChar(c >= 0x20 && c < 0x7F ? c : '.'));
    const QList<quint32> indexes = m_rawFont.glyphIndexesForString(ascii);
    // Cleared first, so a list shorter than 128 leaves glyph 0 behind rather than the previous
    // font's indexes.
    m_glyphForChar.fill(0);
    for (int c = 0; c < 128 && c < indexes.size(); ++c)
        m_glyphForChar[c] = indexes[c];
    m_run = QGlyphRun();
    m_run.setRawFont(m_rawFont);
}

HexGlyphs::DirectTarget HexGlyphs::DirectTargetOf(const QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return {};
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    // Logical pixels scaled alike in both directions, nothing else.
    const QTransform& transform = painter.deviceTransform();
    // Rotation, shear and projection rank above TxScale, but a translation ranks below it and
    // needs its own test: Find sees only logical origins and would miss the shift.
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
        transform.dx() != 0 || transform.dy() != 0)
        return {};
    // An opaque solid pen replaces what it covers.
    const QPen& pen = painter.pen();
    if (pen.brush().style() != Qt::SolidPattern || !pen.color().rgba64().isOpaque() ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    if (!m_masks.Use(m_rawFont, transform.m11(), painter.renderHints()))
        return {};
    DirectTarget target;
    target.image = image;
    target.argb = pen.color().rgba64().toArgb32();
    target.safe = image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        // One rectangle is all that `safe` can express, so a clip of several, or an empty one,
        // goes to the painter.
        if (clip.rectCount() != 1)
            return {};
        // Whichever way the painter rounds the clip's edges, a pixel more inside is inside.
        const QRectF device = transform.mapRect(QRectF(clip.boundingRect()));
        // QRect corners are inclusive while QRectF::right() is the outer edge, hence 2 and not 1
        // there. At scale 1.5 a clip from x 10 to 20 covers device pixels 15 to 29 and leaves 16
        // to 28.
        target.safe &= QRect(QPoint(qCeil(device.left()) + 1, qCeil(device.top()) + 1),
                             QPoint(qFloor(device.right()) - 2, qFloor(device.bottom()) - 2));
    }
    return target;
}

void HexGlyphs::Draw(QPainter& painter, int x, int top, int cellWidth, std::string_view text) {
    m_indexes.clear();
    m_positions.clear();
    const DirectTarget target = DirectTargetOf(painter);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ')
            continue;
        const quint32 glyph = m_glyphForChar[c & 0x7F];
        if (target.image != nullptr) {
            const QPoint origin(x + static_cast<int>(i) * cellWidth, top + m_ascent);
            QPoint anchor;
            const GlyphMask& mask = m_masks.Find(glyph, origin, anchor);
            // A mask without spans lights nothing, so it needs no room inside the safe area.
            if (mask.twoLevel &&
                (mask.spans.empty() || target.safe.contains(mask.bounds.translated(anchor)))) {
                GlyphMasks::Fill(*target.image, mask, anchor, target.argb);
                continue;
            }
        }
        m_indexes.append(glyph);
        // Relative to the run's origin, which drawGlyphRun adds below; i counts skipped cells too,
        // so gaps stay in place.
        m_positions.append(QPointF(static_cast<qreal>(i) * cellWidth, 0));
    }
    if (m_indexes.isEmpty())
        return;
    m_run.setGlyphIndexes(m_indexes);
    m_run.setPositions(m_positions);
    painter.drawGlyphRun(QPointF(x, top + m_ascent), m_run);
    // Let go of the lists so the next row refills them in place instead of reallocating.
    m_run.setGlyphIndexes({});
    m_run.setPositions({});
}

} // namespace hexview
