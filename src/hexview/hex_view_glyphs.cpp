#include "hexview/hex_view_glyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

void CHexGlyphs::SetFont(const QFont& font) {
    if (m_bHasFont && font == m_font)
        return;
    m_font = font;
    m_bHasFont = true;
    m_rawFont = QRawFont::fromFont(font);
    m_nAscent = QFontMetrics(font).ascent();
    QString ascii;
    for (int c = 0; c < 128; ++c)
        ascii.append(QChar(c >= 0x20 && c < 0x7F ? c : '.'));
    const QList<quint32> indexes = m_rawFont.glyphIndexesForString(ascii);
    m_glyphForChar.fill(0);
    for (int c = 0; c < 128 && c < indexes.size(); ++c)
        m_glyphForChar[c] = indexes[c];
    m_run = QGlyphRun();
    m_run.setRawFont(m_rawFont);
}

void CHexGlyphs::Draw(QPainter& painter, int x, int top, int cellWidth, std::string_view text) {
    m_indexes.clear();
    m_positions.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ')
            continue;
        m_indexes.append(m_glyphForChar[c & 0x7F]);
        m_positions.append(QPointF(static_cast<qreal>(i) * cellWidth, 0));
    }
    if (m_indexes.isEmpty())
        return;
    m_run.setGlyphIndexes(m_indexes);
    m_run.setPositions(m_positions);
    painter.drawGlyphRun(QPointF(x, top + m_nAscent), m_run);
    // Let go of the lists so the next row refills them in place instead of reallocating.
    m_run.setGlyphIndexes({});
    m_run.setPositions({});
}
