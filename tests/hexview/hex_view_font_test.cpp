// The font: only fonts whose glyphs share one advance are taken; the layout follows the font; a
// new control draws in the system's fixed font.
#include "test_hex_view.h"

#include "platform/fixed_pitch_font.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hexview {

namespace {

QFont InstalledFont(const char* family, int pointSize) {
    return QFont(QString::fromLatin1(family), pointSize);
}

// The cell metrics a layout with `font` must arrive at.
QFontMetrics CellMetrics(QFont font) {
    // The antialiasing strategy can change a font's metrics, so expected sizes are measured with
    // it turned off. The font comes in by value, which leaves the caller's copy as it was.
    font.setStyleStrategy(QFont::NoAntialias);
    return QFontMetrics(font);
}

// Binds 256 bytes to a view without the focus and stops a test early if the installed fonts don't
// suit it. Qt silently substitutes a family it can't find, so both fonts are checked by their
// glyph advances rather than trusted by name.
class HexViewFont : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetData({data.data(), uint32_t(data.size())});
        w.FocusOther();
        ASSERT_TRUE(platform::HasUniformAdvances(mono))
            << "DejaVu Sans Mono is not installed as fixed-pitch";
        ASSERT_FALSE(platform::HasUniformAdvances(proportional));
    }

    QFont GetFont() { return v.Settings().font; }

    HexViewWindow w{400, 200};
    // Refers into `w`, which therefore has to be declared first.
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(256, 0x5A);
    const QFont mono = InstalledFont("DejaVu Sans Mono", 20);
    const QFont proportional = InstalledFont("DejaVu Sans", 20);
};

TEST_F(HexViewFont, AFixedPitchFontIsTakenAsACopyThatOutlivesTheCallersFont) {
    EXPECT_EQ(GetFont(), platform::SystemFixedFont());
    const int stockHeight = v.GetLayout().lineHeight;

    // Held on the heap so that the caller's font can be destroyed while the control still uses its
    // own.
    auto sent = std::make_unique<QFont>(InstalledFont("DejaVu Sans Mono", 20));
    v.SetFont(*sent);
    const QFont copy = GetFont();
    EXPECT_FALSE(copy == platform::SystemFixedFont());
    EXPECT_EQ(copy.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(copy.pointSize(), 20);

    sent.reset();
    HexViewWindow::Settle();
    const QFontMetrics metrics = CellMetrics(copy);
    // With equal heights, the checks below would pass even on a layout still using the old font.
    ASSERT_NE(metrics.height(), stockHeight);
    EXPECT_EQ(v.GetLayout().lineHeight, metrics.height());
    EXPECT_EQ(v.GetLayout().charWidth, metrics.horizontalAdvance(QLatin1Char('0')));
    EXPECT_EQ(GetFont(), copy);
}

TEST_F(HexViewFont, FontsThatAreNotFixedPitchLeaveTheCurrentFontAndItsCells) {
    // Starts from a font other than the stock one, so that a refusal which fell back to the system
    // font would show up.
    v.SetFont(mono);
    const QFont current = GetFont();
    // SetFont leaves the layout for later; without settling, `cells` could still hold the stock
    // font's sizes.
    HexViewWindow::Settle();
    const HexLayout cells = v.GetLayout();

    // The glyphs decide, not the pitch flag a font carries.
    QFont claimsFixed = proportional;
    // Sets only the flag in the font request; the glyphs keep their differing advances.
    claimsFixed.setFixedPitch(true);
    struct Case {
        const char* name;
        QFont font;
    };
    const Case cases[] = {
        {"proportional", proportional},
        {"proportional that claims a fixed pitch", claimsFixed},
        {"the application's default font", QFont()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(platform::HasUniformAdvances(c.font)) << "fixture font";
        v.SetFont(c.font);
        EXPECT_EQ(GetFont(), current);
        HexViewWindow::Settle();
        EXPECT_EQ(v.GetLayout().charWidth, cells.charWidth);
        EXPECT_EQ(v.GetLayout().lineHeight, cells.lineHeight);
    }
}

TEST(HexViewFontStock, ANewControlDrawsInTheSystemFixedFont) {
    HexViewWindow w(400, 200);
    std::vector<uint8_t> data(64);
    w.view->SetData({data.data(), uint32_t(data.size())});
    HexViewWindow::Settle();
    EXPECT_EQ(w.view->Settings().font, platform::SystemFixedFont());
    EXPECT_EQ(w.view->GetLayout().lineHeight, CellMetrics(platform::SystemFixedFont()).height());
}

TEST_F(HexViewFont, ANewFontSchedulesAPaintThatUsesIt) {
    PaintRecorder paints(v.viewport());
    const int before = v.GetLayout().lineHeight;

    v.SetFont(mono);
    EXPECT_EQ(v.GetLayout().lineHeight, before); // laid out when next needed, not now
    HexViewWindow::Settle();
    ASSERT_FALSE(paints.rects.empty());
    EXPECT_EQ(v.GetLayout().lineHeight, CellMetrics(mono).height());

    // Drops the paints of the first change, so that only the second can satisfy the check below.
    paints.rects.clear();
    const QFont small = InstalledFont("DejaVu Sans Mono", 8);
    v.SetFont(small);
    HexViewWindow::Settle();
    EXPECT_FALSE(paints.rects.empty());
    EXPECT_EQ(v.GetLayout().lineHeight, CellMetrics(small).height());
}

TEST_F(HexViewFont, TheCaretOfAFocusedControlTakesTheNewCellSizeAtOnce) {
    w.FocusView();
    const platform::Caret& caret = v.Caret();
    ASSERT_TRUE(caret.Exists());
    const QRect before = caret.Rect();

    // No Settle follows: the caret must have its new size when SetFont returns, although the paint
    // comes later.
    v.SetFont(mono);
    const QFontMetrics metrics = CellMetrics(GetFont());
    ASSERT_NE(metrics.height() - 1, before.height());
    // The caret is one pixel shorter than its row: a 13-pixel cell gives a caret 12 high.
    EXPECT_EQ(caret.Rect().height(), metrics.height() - 1);
    EXPECT_EQ(caret.Rect().width(), metrics.horizontalAdvance(QLatin1Char('0')));
}

} // namespace

} // namespace hexview
