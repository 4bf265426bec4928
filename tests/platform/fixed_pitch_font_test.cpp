// The font the cells are drawn in has glyphs of one advance, whatever the desktop calls its fixed
// font. Checked over every printable ASCII glyph, not only the few the choice looks at.
#include "platform/fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// The advances of the printable ASCII glyphs that differ from that of '0'.
QString GlyphsOfAnotherWidth(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    QString odd;
    for (char c = 0x20; c < 0x7F; ++c) {
        if (std::abs(metrics.horizontalAdvance(QLatin1Char(c)) - zero) > 0.01)
            odd += QLatin1Char(c);
    }
    return odd;
}

TEST(FixedPitchFont, DesktopFontsThatAreNotMonospacedAreReplacedAtTheirSize) {
    struct Case {
        const char* desktopFamily;
        bool keptAsGiven;
    };
    const Case cases[] = {
        {"DejaVu Sans Mono", true},
        {"DejaVu Sans", false}, // what a settings dialog writes as "fixed"
        {"DejaVu Serif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktopFamily);
        const QFont desktop(QString::fromLatin1(c.desktopFamily), 13);
        ASSERT_EQ(GlyphsOfAnotherWidth(desktop).isEmpty(), c.keptAsGiven) << "fixture font";
        const QFont chosen = UsableFixedFont(desktop);
        EXPECT_EQ(chosen == desktop, c.keptAsGiven);
        EXPECT_EQ(GlyphsOfAnotherWidth(chosen), QString());
        EXPECT_EQ(QFontInfo(chosen).pointSize(), 13);
    }
}

TEST(FixedPitchFont, PixelSizedDesktopFontsKeepTheirPixelSize) {
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPixelSize(17);
    EXPECT_EQ(UsableFixedFont(desktop).pixelSize(), 17);
}

TEST(FixedPitchFont, MonospacedFamiliesAreFixedPitchWhateverTheDatabaseSays) {
    EXPECT_TRUE(HasUniformAdvances(QFont(QStringLiteral("DejaVu Sans Mono"), 10)));
    EXPECT_FALSE(HasUniformAdvances(QFont(QStringLiteral("DejaVu Sans"), 10)));
}

// Run by its own CTest entry under a font configuration that makes `monospace` a proportional
// face, so the desktop's fixed font and the generic family both fail and the known family is
// what remains; elsewhere there is nothing to show.
TEST(FixedPitchFont, StockFontIsMonospacedWhenTheSystemFixedFontIsProportional) {
    if (!qEnvironmentVariableIsSet("TARNWICK_PROPORTIONAL_MONOSPACE"))
        GTEST_SKIP() << "needs the font configuration of its CTest entry";
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ASSERT_FALSE(GlyphsOfAnotherWidth(desktop).isEmpty())
        << "the system fixed font resolves to " << QFontInfo(desktop).family().toStdString();
    QFont generic(QStringLiteral("monospace"));
    generic.setStyleHint(QFont::TypeWriter);
    ASSERT_FALSE(GlyphsOfAnotherWidth(generic).isEmpty());

    const QFont stock = SystemFixedFont();
    EXPECT_EQ(GlyphsOfAnotherWidth(stock), QString());
    EXPECT_EQ(QFontInfo(stock).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(QFontInfo(stock).pointSizeF(), QFontInfo(desktop).pointSizeF());
}

} // namespace
