// Under a dark palette the hex view stays readable: its own grey columns keep their own black
// digits, and the selection takes both its band and its digits from the palette.
#include "support/contrast_ratio.h"
#include "test_hex_view.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hexview {

namespace {

// The highest contrast any pixel of the digit's cell has with `background`.
double DigitContrast(TestHexView& v, uint32_t offset, const QColor& background) {
    const QImage image = v.viewport()->grab().toImage();
    const auto box = ComputeCaretBox(v.GetLayout(), offset, true);
    if (!box)
        return 1;
    return StrongestContrast(image, QRect(box->x, box->y, v.GetLayout().charWidth, box->height),
                             background);
}

TEST(HexViewDarkPalette, DigitsStandOutOnTheGreyColumnAndOnTheSelectionBand) {
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    {
        auto w = std::make_unique<HexViewWindow>(400, 200);
        TestHexView& v = *w->view;
        std::vector<uint8_t> data(64, 0x4D);
        v.SetData({data.data(), uint32_t(data.size())});
        v.SetSelection(4, 7, false);
        w->FocusOther();
        EXPECT_GE(DigitContrast(v, 1, QColor(0xC0, 0xC0, 0xC0)), 4.5) << "plain digit";
        EXPECT_GE(DigitContrast(v, 5, DarkPalette().color(QPalette::Button)), 4.5)
            << "selected digit, no focus";
        w->FocusView();
        EXPECT_GE(DigitContrast(v, 5, DarkPalette().color(QPalette::Highlight)), 4.5)
            << "selected digit with the focus";
    }
    QApplication::setPalette(saved);
}

} // namespace

} // namespace hexview
