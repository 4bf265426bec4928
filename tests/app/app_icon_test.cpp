// The application icon: one picture at every theme size, shown by the window and the About box.
#include "app/about_box.h"
#include "app/app_icon.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace app;

namespace {

// Mean difference per colour channel, premultiplied, in 0-255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

// Every size is drawn, and each is the same picture as the largest: a size rendered from an
// older drawing, or a different one, would stand out from the large one scaled down.
TEST(ApplicationIcon, EveryThemeSizeShowsOnePicture) {
    const QIcon icon = ApplicationIcon();
    const QImage largest(QStringLiteral(":/icons/tarnwick-256.png"));
    ASSERT_EQ(largest.size(), QSize(256, 256));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage image(QStringLiteral(":/icons/tarnwick-%1.png").arg(size));
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage scaled =
            largest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(image, scaled), 8.0) << size;
    }
    // Not blank: the page is opaque in the middle, the corners are clear.
    EXPECT_EQ(qAlpha(largest.pixel(128, 128)), 255);
    EXPECT_EQ(qAlpha(largest.pixel(0, 0)), 0);
}

TEST(ApplicationIcon, AboutBoxShowsTheWindowsPicture) {
    CAboutBox about;
    about.CreateControls();
    const QLabel* iconLabel = nullptr;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            iconLabel = label;
    }
    ASSERT_NE(iconLabel, nullptr);
    const QImage shown = iconLabel->pixmap().toImage();
    const QImage window = ApplicationIcon().pixmap(iconLabel->pixmap().size()).toImage();
    ASSERT_EQ(shown.size(), window.size());
    EXPECT_LT(MeanDifference(shown, window), 1.0);
}

} // namespace
