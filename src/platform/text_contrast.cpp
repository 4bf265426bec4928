#include "platform/text_contrast.h"

#include <cmath>

namespace platform {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

} // namespace

QColor TextColorOn(const QColor& background) {
    // Contrast with black is (L + 0.05) / 0.05, with white 1.05 / (L + 0.05); they are equal where
    // L + 0.05 is the square root of 0.0525.
    const double luminance = RelativeLuminance(background);
    return luminance + 0.05 >= std::sqrt(0.0525) ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace platform
