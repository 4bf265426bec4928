// Row texts drawn cell by cell must come out exactly as the painter draws the same glyphs, whether
// a glyph is written from its mask or left to the painter: at every scale, over any background,
// cut by the clip, and with pens the masks cannot reproduce.
#include "hexview/hex_view_glyphs.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtMath>

#include <gtest/gtest.h>

#include <string>

namespace hexview {

namespace {

constexpr int kCell = 9;
constexpr QSize kLogical(400, 60);

QFont CellFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

std::string PrintableAscii() {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c)
        text.push_back(c);
    return text;
}

// Stripes of two colours, so that a glyph drawn over the wrong background or a pixel left out
// shows.
QImage Background(qreal dpr, QImage::Format format) {
    QImage image(qCeil(kLogical.width() * dpr), qCeil(kLogical.height() * dpr), format);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), kLogical), QColor(0x20, 0x40, 0x60));
    for (int x = 0; x < kLogical.width(); x += 7)
        painter.fillRect(QRect(x, 0, 3, kLogical.height()), QColor(0xF0, 0xE0, 0x10));
    return image;
}

// The reference: every non-blank character at a whole multiple of the cell, in one glyph run.
void DrawWithPainter(QPainter& painter, const QFont& font, int x, int top,
                     const std::string& text) {
    const QRawFont raw = QRawFont::fromFont(font);
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        indexes.append(raw.glyphIndexesForString(QString(QChar(text[i]))).value(0));
        positions.append(QPointF(double(i) * kCell, 0));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, top + QFontMetrics(font).ascent()), run);
}

struct Scene {
    qreal dpr;
    int pixelSize;
    QColor pen;
    QRect clip; // empty: none
    QImage::Format format = QImage::Format_RGB32;
};

template <typename DrawFn> QImage Render(const Scene& scene, DrawFn&& draw) {
    QImage image = Background(scene.dpr, scene.format);
    QPainter painter(&image);
    if (!scene.clip.isEmpty())
        painter.setClipRect(scene.clip);
    painter.setPen(scene.pen);
    const std::string text = PrintableAscii();
    // Odd and even positions, so that at fractional scales glyphs start on either phase, and
    // some cut by the image's edges.
    draw(painter, 3, 2, text.substr(0, 40));
    draw(painter, 8, 21, text.substr(40));
    draw(painter, -5, 40, text.substr(20, 45));
    draw(painter, 250, -3, text.substr(10, 20));
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST(HexGlyphs, DrawExactlyAsThePainterDoes) {
    const Scene scenes[] = {
        {1.0, 13, Qt::black, {}},
        {1.0, 16, QColor(0xC0, 0x10, 0x80), QRect(10, 5, 300, 40)},
        {1.5, 13, Qt::black, QRect(7, 3, 301, 47)},
        {2.0, 12, Qt::white, {}},
        {1.25, 15, Qt::black, QRect(5, 0, 333, 59)},
        {1.1, 13, Qt::black, {}},            // no short period: all left to the painter
        {1.0, 13, QColor(0, 0, 0, 128), {}}, // a translucent pen blends: left to the painter
        {1.5, 14, Qt::darkGreen, QRect(9, 9, 200, 30), QImage::Format_ARGB32_Premultiplied},
        {1.0, 13, Qt::black, {}, QImage::Format_ARGB32}, // not written directly
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(testing::Message() << "dpr " << scene.dpr << " size " << scene.pixelSize
                                        << " clip " << scene.clip.width());
        const QFont font = CellFont(scene.pixelSize);
        HexGlyphs glyphs;
        glyphs.SetFont(font);
        const QImage drawn =
            Render(scene, [&](QPainter& painter, int x, int top, const std::string& text) {
                glyphs.Draw(painter, x, top, kCell, text);
            });
        const QImage expected =
            Render(scene, [&](QPainter& painter, int x, int top, const std::string& text) {
                DrawWithPainter(painter, font, x, top, text);
            });
        ASSERT_NE(expected, Background(scene.dpr, scene.format)) << "the glyphs drew nothing";
        EXPECT_EQ(DifferingPixels(drawn, expected), 0);
    }
}

// The masks are kept between draws; a new font or scale must not reuse them.
TEST(HexGlyphs, FontAndScaleChangesTakeFreshMasks) {
    HexGlyphs glyphs;
    for (const qreal dpr : {1.0, 2.0, 1.5}) {
        for (const int size : {12, 20}) {
            const Scene scene{dpr, size, Qt::black, {}};
            const QFont font = CellFont(size);
            glyphs.SetFont(font);
            const QImage drawn =
                Render(scene, [&](QPainter& painter, int x, int top, const std::string& text) {
                    glyphs.Draw(painter, x, top, kCell, text);
                });
            const QImage expected =
                Render(scene, [&](QPainter& painter, int x, int top, const std::string& text) {
                    DrawWithPainter(painter, font, x, top, text);
                });
            EXPECT_EQ(DifferingPixels(drawn, expected), 0) << dpr << " " << size;
        }
    }
}

} // namespace

} // namespace hexview
