// The font: only fixed-pitch fonts are taken, as a copy of the control's own; the layout
// follows the font; the stock system fixed font stands in when no font can be made.
#include "test_hex_view.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hexview {

namespace {

platform::CFontHandle InstalledFont(const char* family, int pointSize) {
    return platform::CFontHandle::FromFont(QFont(QString::fromLatin1(family), pointSize));
}

// The cell metrics a layout with `font` must arrive at.
QFontMetrics CellMetrics(const platform::CFontHandle& font) {
    QFont cell = font.Font();
    cell.setStyleStrategy(QFont::NoAntialias);
    return QFontMetrics(cell);
}

class HexViewFont : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetData(data.data(), uint32_t(data.size()), true);
        w.FocusOther();
        ASSERT_TRUE(mono.IsFixedPitch()) << "DejaVu Sans Mono is not installed as fixed-pitch";
        ASSERT_FALSE(proportional.IsFixedPitch());
    }

    void SetFont(const platform::CFontHandle* font, bool redraw) { v.SetFont(*font, redraw); }
    platform::CFontHandle GetFont() { return v.Settings().font; }

    HexViewWindow w{400, 200};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(256, 0x5A);
    const platform::CFontHandle mono = InstalledFont("DejaVu Sans Mono", 20);
    const platform::CFontHandle proportional = InstalledFont("DejaVu Sans", 20);
};

TEST_F(HexViewFont, AFixedPitchFontIsTakenAsACopyThatOutlivesTheCallersHandle) {
    EXPECT_EQ(GetFont(), platform::CFontHandle::Stock(platform::ANSI_FIXED_FONT));
    const int stockHeight = v.GetLayout().lineHeight;

    auto sent = std::make_unique<platform::CFontHandle>(InstalledFont("DejaVu Sans Mono", 20));
    SetFont(sent.get(), true);
    const platform::CFontHandle copy = GetFont();
    EXPECT_FALSE(copy == *sent);
    EXPECT_FALSE(copy.IsStock());
    EXPECT_EQ(copy.Description().family, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(copy.Description().pointSize, 20);

    sent.reset();
    HexViewWindow::Settle();
    const QFontMetrics metrics = CellMetrics(copy);
    ASSERT_NE(metrics.height(), stockHeight);
    EXPECT_EQ(v.GetLayout().lineHeight, metrics.height());
    EXPECT_EQ(v.GetLayout().charWidth, metrics.horizontalAdvance(QLatin1Char('0')));
    EXPECT_EQ(GetFont(), copy);
}

TEST_F(HexViewFont, FontsThatAreNotFixedPitchLeaveTheCurrentFontAndItsCells) {
    SetFont(&mono, true);
    const platform::CFontHandle current = GetFont();
    HexViewWindow::Settle();
    const HexLayout cells = v.GetLayout();

    platform::CFontDescription monoNotFixed = mono.Description();
    monoNotFixed.fixedPitch = false; // the description decides, not the face
    const platform::CFontHandle notFixed = platform::CFontHandle::FromDescription(monoNotFixed);
    const platform::CFontHandle none;
    struct Case {
        const char* name;
        const platform::CFontHandle* font;
    };
    const Case cases[] = {
        {"proportional", &proportional},
        {"description not fixed", &notFixed},
        {"handle without a font", &none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFont(c.font, true);
        EXPECT_EQ(GetFont(), current);
        HexViewWindow::Settle();
        EXPECT_EQ(v.GetLayout().charWidth, cells.charWidth);
        EXPECT_EQ(v.GetLayout().lineHeight, cells.lineHeight);
    }
}

TEST_F(HexViewFont, AFixedDescriptionThatCannotBeMadeFallsBackToTheSystemFixedFont) {
    SetFont(&mono, true);
    platform::CFontDescription faceless;
    faceless.pointSize = 12;
    faceless.fixedPitch = true;
    const platform::CFontHandle sent = platform::CFontHandle::FromDescription(faceless);
    SetFont(&sent, true);
    EXPECT_EQ(GetFont(), platform::CFontHandle::Stock(platform::SYSTEM_FIXED_FONT));
    EXPECT_FALSE(GetFont() == platform::CFontHandle::Stock(platform::ANSI_FIXED_FONT));
    HexViewWindow::Settle();
    EXPECT_EQ(v.GetLayout().lineHeight,
              CellMetrics(platform::CFontHandle::Stock(platform::SYSTEM_FIXED_FONT)).height());
}

TEST_F(HexViewFont, WithoutRedrawNothingIsPaintedButTheNextPaintUsesTheNewFont) {
    PaintRecorder paints(v.viewport());
    const int before = v.GetLayout().lineHeight;

    SetFont(&mono, false);
    HexViewWindow::Settle();
    EXPECT_TRUE(paints.rects.empty());
    EXPECT_EQ(v.GetLayout().lineHeight, before);

    v.viewport()->update();
    HexViewWindow::Settle();
    ASSERT_FALSE(paints.rects.empty());
    EXPECT_EQ(v.GetLayout().lineHeight, CellMetrics(mono).height());

    paints.rects.clear();
    const platform::CFontHandle small = InstalledFont("DejaVu Sans Mono", 8);
    SetFont(&small, true);
    HexViewWindow::Settle();
    EXPECT_FALSE(paints.rects.empty());
    EXPECT_EQ(v.GetLayout().lineHeight, CellMetrics(small).height());
}

TEST_F(HexViewFont, TheCaretOfAFocusedControlTakesTheNewCellSizeAtOnce) {
    w.FocusView();
    const platform::CCaret& caret = v.Caret();
    ASSERT_TRUE(caret.Exists());
    const QRect before = caret.Rect();

    SetFont(&mono, true);
    const QFontMetrics metrics = CellMetrics(GetFont());
    ASSERT_NE(metrics.height() - 1, before.height());
    EXPECT_EQ(caret.Rect().height(), metrics.height() - 1);
    EXPECT_EQ(caret.Rect().width(), metrics.horizontalAdvance(QLatin1Char('0')));
}

} // namespace

} // namespace hexview
