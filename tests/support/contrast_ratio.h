// The contrast ratio of two colours as readability guidelines define it: (L1 + 0.05) / (L2 + 0.05)
// over the relative luminances, the lighter one on top. 21 for black on white, 1 for equal colours.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

inline double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
