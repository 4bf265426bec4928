// The view on screens that scale: rendered at 1.5 and 2 device pixels per logical pixel, the
// digits get the detail of the device pixels, while the layout stays in logical pixels and the
// caret, the highlight outline and the selection band cover the same logical cells as at scale 1.
// The same checks run in a process whose screens scale by QT_SCALE_FACTOR, on what the widget
// itself puts on its screen.
#include "test_hex_view.h"

#include <QImage>
#include <QPainter>
#include <QtMath>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace hexview {

namespace {

// The figures that place every pixel, in logical pixels.
struct Figures {
    platform::CRect dataRect;
    int32_t charWidth, lineHeight;
    uint32_t bytesPerRow, visibleRows, topLine;
    int32_t hexX, textX;
    bool operator==(const Figures&) const = default;
};

Figures FiguresOf(const TestHexView& v) {
    return {v.GetLayout().dataRect,    v.GetLayout().charWidth,   v.GetLayout().lineHeight,
            v.GetLayout().bytesPerRow, v.GetLayout().visibleRows, v.GetLayout().topLine,
            v.GetLayout().hexX,        v.GetLayout().textX};
}

// The view drawn into an image of `dpr` device pixels per logical pixel.
QImage RenderAt(TestHexView& v, qreal dpr) {
    const QSize logical = v.viewport()->size();
    QImage image(qCeil(logical.width() * dpr), qCeil(logical.height() * dpr), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    v.viewport()->render(&image);
    return image;
}

// The device pixel at the middle of logical pixel (x, y).
QRgb At(const QImage& image, int x, int y) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixel(int((x + 0.5) * dpr), int((y + 0.5) * dpr)) | 0xFF000000u;
}

// Logical pixels whose device pixels are not all alike: detail that a picture drawn at logical
// size and then enlarged cannot have. Device pixel d belongs to logical pixel floor(d / dpr).
// Counted among the logical pixels that show some of `ink`.
struct Detail {
    int inked = 0;
    int detailed = 0;
};

Detail DetailIn(const QImage& image, const QRect& logical, QRgb ink) {
    const qreal dpr = image.devicePixelRatio();
    auto firstDevice = [dpr](int l) { return qCeil(l * dpr); };
    Detail detail;
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        for (int x = logical.left(); x <= logical.right(); ++x) {
            bool inked = false;
            bool mixed = false;
            const QRgb first = image.pixel(firstDevice(x), firstDevice(y)) | 0xFF000000u;
            for (int dy = firstDevice(y); dy < firstDevice(y + 1); ++dy) {
                for (int dx = firstDevice(x); dx < firstDevice(x + 1); ++dx) {
                    const QRgb pixel = image.pixel(dx, dy) | 0xFF000000u;
                    inked |= pixel == ink;
                    mixed |= pixel != first;
                }
            }
            detail.inked += inked ? 1 : 0;
            detail.detailed += inked && mixed ? 1 : 0;
        }
    }
    return detail;
}

// The logical pixels whose middle shows `colour`, and their bounding box.
std::vector<QPoint> PixelsOf(const QImage& image, const QRect& logical, QRgb colour) {
    std::vector<QPoint> pixels;
    for (int y = logical.top(); y <= logical.bottom(); ++y)
        for (int x = logical.left(); x <= logical.right(); ++x)
            if (At(image, x, y) == colour)
                pixels.emplace_back(x, y);
    return pixels;
}

QRect BoundingBox(const std::vector<QPoint>& pixels) {
    QRect box;
    for (const QPoint& p : pixels)
        box |= QRect(p, QSize(1, 1));
    return box;
}

// The address and character columns, 16 bytes per row, a highlight across three rows, a
// selection across two and the caret after it, with the focus.
class HexViewScale : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetShowAddress(true);
        v.SetShowText(true);
        v.SetBytesPerRow(16, false);
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        v.SetHighlight(common::ByteRange::FromEnds(20, 61), false);
        v.SetSelection(100, 130, false);
        w.FocusView();
        v.PlaceCaret(150, false);
        HexViewWindow::Settle();
        ASSERT_TRUE(v.Caret().IsShown());
    }

    // Every check of the scale against what the same view shows at scale 1.
    void CheckScale(const QImage& scaled, const QImage& plain) {
        const ExpectedColours colour;
        const QRect all(QPoint(0, 0), v.viewport()->size());
        const QRect hex(v.GetLayout().dataRect.left + v.GetLayout().hexX,
                        v.GetLayout().dataRect.top, v.GetLayout().charWidth * (3 * 16 - 1),
                        v.GetLayout().dataRect.Height());

        // The digits: most logical pixels that show ink show it in finer steps.
        const Detail digits = DetailIn(scaled, hex, colour.hexText.rgb());
        EXPECT_GT(digits.inked, 500);
        EXPECT_GT(digits.detailed * 4, digits.inked) << digits.detailed << " of " << digits.inked;
        EXPECT_EQ(DetailIn(plain, hex, colour.hexText.rgb()).detailed, 0);

        // The outline lies on the same logical pixels; the fills behind the digits and the band
        // under the selected ones reach exactly as far.
        const QRgb frame = colour.highlightFrame.rgb();
        const std::vector<QPoint> outline = PixelsOf(plain, all, frame);
        EXPECT_GT(outline.size(), 100u);
        EXPECT_EQ(PixelsOf(scaled, all, frame), outline);
        for (const QColor& fill : {colour.highlightBack, colour.selBackFocus}) {
            const QRect box = BoundingBox(PixelsOf(plain, all, fill.rgb()));
            EXPECT_FALSE(box.isEmpty());
            EXPECT_EQ(BoundingBox(PixelsOf(scaled, all, fill.rgb())), box);
        }
    }

    // The device pixels the caret inverts: those that differ between the view with and without
    // it must be exactly those of its logical block.
    void CheckCaret(qreal dpr) {
        platform::Caret& caret = v.Caret();
        const QRect block = caret.Rect();
        const QImage with = RenderAt(v, dpr);
        caret.Hide();
        const QImage without = RenderAt(v, dpr);
        caret.Show();
        QRect changed;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if ((with.pixel(x, y) | 0xFF000000u) != (without.pixel(x, y) | 0xFF000000u))
                    changed |= QRect(x, y, 1, 1);
        const QRect expected =
            QRectF(block.x() * dpr, block.y() * dpr, block.width() * dpr, block.height() * dpr)
                .toAlignedRect();
        EXPECT_EQ(changed, expected);
    }

    HexViewWindow w{480, 300};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(1000);
};

TEST_F(HexViewScale, RenderedAtScaleTheDigitsAreSharpAndEverythingStaysOnItsCells) {
    const Figures before = FiguresOf(v);
    const QImage plain = RenderAt(v, 1.0);
    for (const qreal dpr : {2.0, 1.5}) {
        SCOPED_TRACE(dpr);
        const QImage scaled = RenderAt(v, dpr);
        EXPECT_EQ(FiguresOf(v), before);
        CheckScale(scaled, plain);
        CheckCaret(dpr);
    }
    // Back at scale 1 the view draws as it did.
    EXPECT_EQ(RenderAt(v, 1.0), plain);
}

// Run with QT_SCALE_FACTOR set: the widget paints its screen at that scale by itself.
TEST_F(HexViewScale, OnAScaledScreenTheWidgetPaintsAtTheScreensResolution) {
    const qreal dpr = v.viewport()->devicePixelRatioF();
    if (dpr == 1.0)
        GTEST_SKIP() << "the screens of this run do not scale (QT_SCALE_FACTOR)";
    // The layout is that of the logical size the widget has.
    EXPECT_EQ(v.GetLayout().dataRect,
              (platform::CRect{5, 5, v.viewport()->width() - 5, v.viewport()->height() - 5}));
    QImage grabbed = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grabbed.devicePixelRatio(), dpr);
    CheckScale(grabbed, RenderAt(v, 1.0));
    CheckCaret(dpr);
}

} // namespace

} // namespace hexview
