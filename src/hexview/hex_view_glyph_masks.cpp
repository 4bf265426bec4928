#include "hexview/hex_view_glyph_masks.h"

#include <QGlyphRun>
#include <QImage>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace hexview {

namespace {

// Scales that need a longer period than this are left to the painter.
constexpr int kMaxPeriod = 64;

// The smallest number of logical pixels that is a whole number of device pixels; 0 if none is.
int PeriodOf(qreal scale) {
    for (int period = 1; period <= kMaxPeriod; ++period) {
        const qreal device = period * scale;
        if (device == std::floor(device))
            return period;
    }
    return 0;
}

int Modulo(int value, int period) {
    return ((value % period) + period) % period;
}

// The glyph as the painter draws it in `pen` on `back`, with its origin at the logical point
// `origin` of an image `logicalSide` pixels square.
QImage RenderGlyph(const QRawFont& font, quint32 glyph, QPointF origin, int logicalSide,
                   qreal scale, QPainter::RenderHints hints, QColor pen, QColor back) {
    const int side = qCeil(logicalSide * scale);
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(back);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    QPainter painter(&image);
    painter.setRenderHints(hints);
    painter.setPen(pen);
    painter.drawGlyphRun(origin, run);
    return image;
}

} // namespace

bool GlyphMasks::Use(const QRawFont& font, qreal scale, QPainter::RenderHints hints) {
    if (scale != m_scale || hints != m_hints || !(font == m_font)) {
        m_font = font;
        m_scale = scale;
        m_hints = hints;
        m_period = PeriodOf(scale);
        m_masks.clear();
    }
    return m_period != 0 && m_font.isValid();
}

const GlyphMask& GlyphMasks::Find(quint32 glyph, QPoint origin, QPoint& anchor) {
    const QPoint phase(Modulo(origin.x(), m_period), Modulo(origin.y(), m_period));
    const uint64_t key = (uint64_t{glyph} << 16) | (uint64_t(phase.x()) << 8) | uint64_t(phase.y());
    auto it = m_masks.find(key);
    if (it == m_masks.end())
        it = m_masks.emplace(key, Capture(glyph, phase)).first;
    // The mask was taken a whole number of periods away from `origin`: whole device pixels.
    const GlyphMask& mask = it->second;
    anchor = QPoint(qRound((origin.x() - mask.capturedAt.x()) * m_scale),
                    qRound((origin.y() - mask.capturedAt.y()) * m_scale));
    return mask;
}

GlyphMask GlyphMasks::Capture(quint32 glyph, QPoint phase) const {
    // Room for the glyph's box on every side of the origin, and a little more.
    const QRectF box = m_font.boundingRect(glyph);
    const qreal reach = std::max(
        {std::abs(box.left()), std::abs(box.right()), std::abs(box.top()), std::abs(box.bottom())});
    const int margin = qCeil(reach) + 2;
    const int base = (margin + m_period - 1) / m_period * m_period;
    const int side = base + m_period + margin;

    GlyphMask mask;
    mask.capturedAt = QPoint(base + phase.x(), base + phase.y());
    const QImage lit =
        RenderGlyph(m_font, glyph, mask.capturedAt, side, m_scale, m_hints, Qt::white, Qt::black);
    const QImage unlit =
        RenderGlyph(m_font, glyph, mask.capturedAt, side, m_scale, m_hints, Qt::black, Qt::white);
    const quint32 white = 0xFFFFFFFFu, black = 0xFF000000u;
    for (int y = 0; y < lit.height(); ++y) {
        const auto* on = reinterpret_cast<const quint32*>(lit.constScanLine(y));
        const auto* off = reinterpret_cast<const quint32*>(unlit.constScanLine(y));
        for (int x = 0; x < lit.width();) {
            const bool set = on[x] == white;
            // A pixel that is neither colour, or not the opposite on the opposite background,
            // is partly covered; one on the border may have been cut off.
            if ((!set && on[x] != black) || off[x] != (set ? black : white))
                return {};
            if (!set) {
                ++x;
                continue;
            }
            if (x == 0 || y == 0 || y == lit.height() - 1)
                return {};
            int end = x;
            while (end < lit.width() && on[end] == white && off[end] == black)
                ++end;
            if (end == lit.width())
                return {};
            mask.spans.push_back({y, x, end - x});
            mask.bounds |= QRect(x, y, end - x, 1);
            x = end;
        }
    }
    mask.twoLevel = true;
    return mask;
}

void GlyphMasks::Fill(QImage& image, const GlyphMask& mask, QPoint anchor, quint32 argb) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const GlyphSpan& span : mask.spans) {
        auto* row = reinterpret_cast<quint32*>(bits + (anchor.y() + span.dy) * stride);
        std::fill_n(row + anchor.x() + span.dx, span.length, argb);
    }
}

} // namespace hexview
