// Home and End on a buffer far longer than any one caret move of the other keys: one press reaches
// either end, and the view follows the caret there.
#include "test_hex_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace hexview {

namespace {

TEST(HexViewHomeEnd, OnePressReachesEitherEndOfABigBuffer) {
    // Longer than 128 MiB, the farthest a fixed caret move could reach from byte 0.
    constexpr uint32_t kSize = 200u << 20;
    std::vector<uint8_t> data(kSize);
    HexViewWindow w(400, 300);
    TestHexView& v = *w.view;
    v.SetBytesPerRow(16, false);
    v.SetData({data.data(), kSize});
    HexViewWindow::Settle();
    w.FocusView();
    ASSERT_EQ(v.Cursor().Caret(), (CaretStop{0, true}));

    const uint32_t lastRow = (kSize - 1) / 16;
    QTest::keyClick(&v, Qt::Key_End);
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{kSize - 1, false}));
    EXPECT_LE(v.GetLayout().topLine, lastRow);
    EXPECT_LT(lastRow, v.GetLayout().topLine + v.GetLayout().visibleRows);

    QTest::keyClick(&v, Qt::Key_Home);
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{0, true}));
    EXPECT_EQ(v.GetLayout().topLine, 0u);

    // Ctrl is not looked at; Shift selects the whole way.
    QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{kSize - 1, false}));
    EXPECT_EQ(Selection(v), (SelectionEnds{0, kSize - 1}));
}

} // namespace

} // namespace hexview
