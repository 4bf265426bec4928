#include "platform/fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace platform {

namespace {

// A face that is known to be monospaced and installed wherever the program runs headless.
constexpr const char* kKnownMonospaceFamily = "DejaVu Sans Mono";

// The same size as `sizeFrom`, in the unit it was given in.
QFont SameSize(QFont font, const QFont& sizeFrom) {
    if (sizeFrom.pixelSize() > 0)
        font.setPixelSize(sizeFrom.pixelSize());
    else if (sizeFrom.pointSizeF() > 0)
        font.setPointSizeF(sizeFrom.pointSizeF());
    return font;
}

} // namespace

bool HasUniformAdvances(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal reference = metrics.horizontalAdvance(QLatin1Char('0'));
    if (reference <= 0)
        return false;
    for (const QChar glyph : QStringLiteral("iWM ")) {
        if (std::abs(metrics.horizontalAdvance(glyph) - reference) > 0.01)
            return false;
    }
    return true;
}

QFont UsableFixedFont(const QFont& desktopFixed) {
    if (HasUniformAdvances(desktopFixed))
        return desktopFixed;
    QFont generic = SameSize(QFont(QStringLiteral("monospace")), desktopFixed);
    generic.setStyleHint(QFont::TypeWriter);
    if (HasUniformAdvances(generic))
        return generic;
    return SameSize(QFont(QString::fromLatin1(kKnownMonospaceFamily)), desktopFixed);
}

QFont SystemFixedFont() {
    // The check measures glyphs; the desktop's fixed font does not change under a running view.
    static const QFont font = UsableFixedFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return font;
}

} // namespace platform
