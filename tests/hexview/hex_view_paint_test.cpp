// Painting, checked on the pixels the control produces: the columns and gaps, the highlight with
// its outline, the selection band with and without the focus, the character column and the caret.
#include "test_hex_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStyleHints>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace hexview {

namespace {

QImage Grab(TestHexView& v) {
    return v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::set<QRgb> Colours(const QImage& image, const QRect& rect) {
    std::set<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

const ExpectedColours& Colour() {
    static const ExpectedColours colours;
    return colours;
}

std::set<QRgb> Only(const QColor& a) {
    return {a.rgb()};
}
std::set<QRgb> Only(const QColor& a, const QColor& b) {
    return {a.rgb(), b.rgb()};
}

// Cell rectangles, from the layout's own metrics, with the view at its first row and column.
int HexLeft(const TestHexView& v) {
    return v.GetLayout().dataRect.left + v.GetLayout().hexX - int(v.GetLayout().scrollX);
}
QRect DigitCell(const TestHexView& v, uint32_t offset, int digit) {
    const int row = int(offset / v.GetLayout().bytesPerRow - v.GetLayout().topLine);
    const int column = int(offset % v.GetLayout().bytesPerRow);
    return QRect(HexLeft(v) + v.GetLayout().charWidth * (3 * column + digit),
                 v.GetLayout().dataRect.top + row * v.GetLayout().lineHeight,
                 v.GetLayout().charWidth, v.GetLayout().lineHeight);
}
// The cell without its top pixel row, where outlines run and the selection band leaves a gap.
QRect Inner(const QRect& cell) {
    return cell.adjusted(0, 1, 0, 0);
}
QRect TextCell(const TestHexView& v, uint32_t offset) {
    const int row = int(offset / v.GetLayout().bytesPerRow - v.GetLayout().topLine);
    const int column = int(offset % v.GetLayout().bytesPerRow);
    return QRect(v.GetLayout().dataRect.left + v.GetLayout().textX - int(v.GetLayout().scrollX) +
                     v.GetLayout().charWidth * column,
                 v.GetLayout().dataRect.top + row * v.GetLayout().lineHeight,
                 v.GetLayout().charWidth, v.GetLayout().lineHeight);
}
QRect AddressCell(const TestHexView& v, int row, int digit) {
    return QRect(v.GetLayout().dataRect.left + v.GetLayout().charWidth * digit,
                 v.GetLayout().dataRect.top + row * v.GetLayout().lineHeight,
                 v.GetLayout().charWidth, v.GetLayout().lineHeight);
}

// A multi-line view with all three columns and 16 bytes per row over 512 bytes whose values are
// printable letters, so every character cell holds a glyph.
class HexViewPaint : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t('A' + i % 26);
        v.SetShowAddress(true);
        v.SetShowText(true);
        v.SetBytesPerRow(16, false);
        v.SetData({data.data(), uint32_t(data.size())});
        w.FocusOther();
    }

    HexViewWindow w{600, 320};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(512);
};

TEST(HexViewPaintEmpty, NoDataShowsOnlyTheBackground) {
    HexViewWindow w(300, 200);
    w.view->SetShowAddress(true);
    w.view->SetShowText(true);
    const QImage image = Grab(*w.view);
    EXPECT_EQ(Colours(image, image.rect()), Only(Colour().background));
}

TEST_F(HexViewPaint, ColumnsGapsAndInsets) {
    const QImage image = Grab(v);
    const int cw = v.GetLayout().charWidth;
    const int lh = v.GetLayout().lineHeight;
    EXPECT_EQ(Colours(image, QRect(0, 0, image.width(), 5)),
              Only(Colour().background)); // top inset
    EXPECT_EQ(Colours(image, QRect(0, 0, 5, image.height())), Only(Colour().background));
    EXPECT_EQ(Colours(image, AddressCell(v, 1, 6)),
              Only(Colour().addressBack, Colour().addressText));
    // The 5-pixel gap between the address and the hex column.
    EXPECT_EQ(Colours(image, QRect(5 + 8 * cw, 5, 5, 4 * lh)), Only(Colour().background));
    EXPECT_EQ(Colours(image, DigitCell(v, 17, 0)), Only(Colour().hexBack, Colour().hexText));
    EXPECT_EQ(Colours(image, DigitCell(v, 17, 2)), Only(Colour().hexBack)); // the blank cell
    // The gap between the hex and the character column.
    EXPECT_EQ(Colours(image, QRect(DigitCell(v, 15, 1).right() + 1, 5, 5, 4 * lh)),
              Only(Colour().background));
    EXPECT_EQ(Colours(image, TextCell(v, 17)), Only(Colour().textBack, Colour().textText));
}

// The same cells placed by hand. The fixture's font (DejaVu Sans Mono, the only fixed face the
// tests' fontconfig file lets them see) has cells of 7 x 14 pixels: the address column's 8 digits
// run from x = 5 to 61, the hex column starts after a 5-pixel gap at 66, and its 16 bytes end at
// 66 + 7 x 47 = 395, so the character column starts at 400. Byte 17 stands in row 1 (y = 19),
// column 1: its first digit at x = 87, its blank at 101, its character at 407.
TEST_F(HexViewPaint, CellsStandAtTheirPixelPositions) {
    ASSERT_EQ(v.GetLayout().charWidth, 7);
    ASSERT_EQ(v.GetLayout().lineHeight, 14);
    const QImage image = Grab(v);
    EXPECT_EQ(Colours(image, QRect(61, 5, 5, 4 * 14)), Only(Colour().background));
    EXPECT_EQ(Colours(image, QRect(87, 19, 7, 14)), Only(Colour().hexBack, Colour().hexText));
    EXPECT_EQ(Colours(image, QRect(101, 19, 7, 14)), Only(Colour().hexBack));
    EXPECT_EQ(Colours(image, QRect(395, 5, 5, 4 * 14)), Only(Colour().background));
    EXPECT_EQ(Colours(image, QRect(407, 19, 7, 14)), Only(Colour().textBack, Colour().textText));
}

TEST_F(HexViewPaint, HighlightIsFilledFramedAndItsDigitsRecoloured) {
    v.SetHighlight(common::ByteRange::FromEnds(18, 21), false); // row 1, columns 2 to 5
    const QImage image = Grab(v);
    const QRgb frame = Colour().highlightFrame.rgb();

    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 19, 1))),
              Only(Colour().highlightBack, Colour().highlightText));
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 19, 2))), Only(Colour().highlightBack));
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 25, 0))), Only(Colour().hexBack, Colour().hexText));

    // The frame: 2 pixels left of the first digit, 2 right of the last, along the row's top and
    // along the next row's top.
    const QRect first = DigitCell(v, 18, 0);
    const QRect last = DigitCell(v, 21, 1);
    const int middle = first.top() + first.height() / 2;
    EXPECT_EQ(image.pixel(first.left() - 2, middle) | 0xFF000000u, frame);
    EXPECT_EQ(image.pixel(last.right() + 1 + 2, middle) | 0xFF000000u, frame);
    EXPECT_EQ(image.pixel(first.left() + 3, first.top()) | 0xFF000000u, frame);
    EXPECT_EQ(image.pixel(first.left() + 3, first.bottom() + 1) | 0xFF000000u, frame);
    EXPECT_EQ(image.pixel(first.left() - 3, middle) | 0xFF000000u, Colour().hexBack.rgb());
    EXPECT_EQ(image.pixel(last.right() + 4, middle) | 0xFF000000u, Colour().hexBack.rgb());
}

TEST_F(HexViewPaint, SelectionBandWithAndWithoutFocus) {
    v.SetSelection(40, 42, false); // row 2, columns 8 to 10
    QImage image = Grab(v);
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 41, 0))), Only(Colour().selBack, Colour().selText));
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 41, 2))), Only(Colour().selBack));
    // The band leaves the top pixel row of the line free.
    EXPECT_EQ(Colours(image, DigitCell(v, 41, 2).adjusted(0, 0, 0, 1 - v.GetLayout().lineHeight)),
              Only(Colour().hexBack));
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 43, 0))), Only(Colour().hexBack, Colour().hexText));

    w.FocusView();
    image = Grab(v);
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 41, 0))),
              Only(Colour().selBackFocus, Colour().selTextFocus));
    // The band reaches one pixel past the last selected digit.
    const QRect last = DigitCell(v, 42, 1);
    EXPECT_EQ(image.pixel(last.right() + 1, last.top() + 3) | 0xFF000000u,
              Colour().selBackFocus.rgb());
    EXPECT_EQ(image.pixel(last.right() + 2, last.top() + 3) | 0xFF000000u, Colour().hexBack.rgb());
}

// Ends set in reverse are one range to everything that reads the selection: the band covers
// bytes 3 to 7, a copy takes them, and a paste writes from byte 3.
TEST_F(HexViewPaint, AReversedSelectionIsPaintedCopiedAndPastedInOrder) {
    v.SetSelection(7, 3, false);
    EXPECT_EQ(Selection(v), (SelectionEnds{7, 3})) << "stored as set";
    const QImage image = Grab(v);
    for (uint32_t offset = 3; offset <= 7; ++offset)
        EXPECT_EQ(Colours(image, Inner(DigitCell(v, offset, 0))),
                  Only(Colour().selBack, Colour().selText))
            << offset;
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 8, 0))), Only(Colour().hexBack, Colour().hexText));

    v.OnEditCopy();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->data(QStringLiteral("BinaryData")), QByteArray("\x05\0\0\0DEFGH", 9));

    auto* block = new QMimeData;
    block->setData(QStringLiteral("BinaryData"), QByteArray("\x02\0\0\0yz", 6));
    QGuiApplication::clipboard()->setMimeData(block);
    v.OnEditPaste();
    EXPECT_EQ(std::string(data.begin() + 2, data.begin() + 9), "CyzFGHI");
}

TEST_F(HexViewPaint, SelectionCoversHighlightAndOutlineCoversBoth) {
    v.SetHighlight(common::ByteRange::FromEnds(41, 60), false);
    v.SetSelection(40, 42, false);
    const QImage image = Grab(v);
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 41, 0))), Only(Colour().selBack, Colour().selText));
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 44, 0))),
              Only(Colour().highlightBack, Colour().highlightText));
    // The frame's left side runs through the selection band, 2 pixels left of byte 41.
    const QRect cell = DigitCell(v, 41, 0);
    EXPECT_EQ(image.pixel(cell.left() - 2, cell.top() + cell.height() / 2) | 0xFF000000u,
              Colour().highlightFrame.rgb());
    EXPECT_EQ(image.pixel(cell.left() - 3, cell.top() + cell.height() / 2) | 0xFF000000u,
              Colour().selBack.rgb());
}

TEST_F(HexViewPaint, UnprintableBytesShowAsDots) {
    const uint8_t row[] = {0x01, 0x2E, 0x41, 0xC4, 0x7F, 0x20};
    std::copy(std::begin(row), std::end(row), data.begin() + 48);
    v.SetData({data.data(), uint32_t(data.size())}); // the bytes changed under the view
    const QImage image = Grab(v);
    const QImage dot = image.copy(TextCell(v, 49));
    EXPECT_EQ(Colours(image, TextCell(v, 49)), Only(Colour().textBack, Colour().textText));
    EXPECT_EQ(image.copy(TextCell(v, 48)), dot);
    EXPECT_EQ(image.copy(TextCell(v, 51)), dot);
    EXPECT_EQ(image.copy(TextCell(v, 52)), dot);
    EXPECT_NE(image.copy(TextCell(v, 50)), dot);
    EXPECT_EQ(Colours(image, TextCell(v, 53)), Only(Colour().textBack)); // a blank
}

// Rows 0x10 and 0x100 in a two-digit address column: "10" and "100" cut to its first two digits.
TEST_F(HexViewPaint, AddressWiderThanItsColumnIsCut) {
    v.SetAddressDigits(2);
    HexViewWindow::Settle();
    ASSERT_GE(v.GetLayout().visibleRows, 17u);
    const QImage image = Grab(v);
    EXPECT_EQ(image.copy(AddressCell(v, 16, 0)), image.copy(AddressCell(v, 1, 0)));
    EXPECT_EQ(image.copy(AddressCell(v, 16, 1)), image.copy(AddressCell(v, 1, 1)));
    EXPECT_EQ(Colours(image, AddressCell(v, 16, 2).adjusted(0, 0, 5 - v.GetLayout().charWidth, 0)),
              Only(Colour().background));
}

TEST_F(HexViewPaint, ShortLastRowStopsAtTheLastByte) {
    v.SetData({data.data(), 37}); // rows of 16, 16 and 5 bytes
    const QImage image = Grab(v);
    EXPECT_EQ(Colours(image, DigitCell(v, 36, 1)), Only(Colour().hexBack, Colour().hexText));
    const QRect rest(DigitCell(v, 36, 2).topLeft(), DigitCell(v, 47, 1).bottomRight());
    EXPECT_EQ(Colours(image, rest), Only(Colour().hexBack));
    const QRect restText(TextCell(v, 37).topLeft(), TextCell(v, 47).bottomRight());
    EXPECT_EQ(Colours(image, restText), Only(Colour().textBack));
    // Nothing below the last row but the column backgrounds.
    const QRect below(DigitCell(v, 48, 0).topLeft(), DigitCell(v, 63, 1).bottomRight());
    EXPECT_EQ(Colours(image, below), Only(Colour().hexBack));
}

TEST(HexViewPaintOneRow, SelectionShownOnlyWithFocus) {
    HexViewWindow w(400, 40, 0);
    TestHexView& v = *w.view;
    std::vector<uint8_t> data(40, 0x5A);
    v.SetData({data.data(), 40});
    v.SetSelection(3, 5, false);
    w.FocusOther();
    QImage image = Grab(v);
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 4, 0))), Only(Colour().hexBack, Colour().hexText));
    w.FocusView();
    image = Grab(v);
    EXPECT_EQ(Colours(image, Inner(DigitCell(v, 4, 0))),
              Only(Colour().selBackFocus, Colour().selTextFocus));
}

// Restores the cursor flash time when a test is done with it.
class FlashTime {
public:
    explicit FlashTime(int ms) : m_saved(QGuiApplication::styleHints()->cursorFlashTime()) {
        QGuiApplication::styleHints()->setCursorFlashTime(ms);
    }
    ~FlashTime() { QGuiApplication::styleHints()->setCursorFlashTime(m_saved); }

private:
    int m_saved;
};

TEST_F(HexViewPaint, CaretIsInvertedOverItsDigit) {
    const FlashTime steady(0); // no blinking: the caret is always drawn
    v.PlaceCaret(20, false);
    const QImage without = Grab(v);
    w.FocusView();
    const QImage with = Grab(v);

    const QRect digit = DigitCell(v, 20, 1);
    const QRect expected(digit.left(), digit.top() + 1, v.GetLayout().charWidth,
                         v.GetLayout().lineHeight - 1);
    ASSERT_TRUE(v.Caret().Exists());
    EXPECT_EQ(v.Caret().Rect(), expected);
    for (int y = expected.top(); y <= expected.bottom(); ++y)
        for (int x = expected.left(); x <= expected.right(); ++x)
            ASSERT_EQ(with.pixel(x, y) & 0xFFFFFF, ~without.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
    // Outside the caret the two paints agree.
    EXPECT_EQ(with.copy(DigitCell(v, 20, 0)), without.copy(DigitCell(v, 20, 0)));
}

TEST_F(HexViewPaint, BlinkRepaintsOnlyTheCaret) {
    const FlashTime fast(60);
    w.FocusView();
    v.PlaceCaret(20, true);
    HexViewWindow::Settle();
    const QRect caret = v.Caret().Rect();
    ASSERT_FALSE(caret.isEmpty());
    PaintRecorder paints(v.viewport());
    for (int i = 0; i < 20 && paints.rects.size() < 3; ++i)
        QTest::qWait(30);
    ASSERT_FALSE(paints.rects.empty());
    for (const QRect& rect : paints.rects)
        EXPECT_TRUE(caret.contains(rect))
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

} // namespace

namespace {

TEST_F(HexViewPaint, AFullRepaintShowsBytesChangedBehindTheControlsBack) {
    const QRect cell = DigitCell(v, 0, 0);
    const QImage before = Grab(v).copy(cell);
    data[0] = 0xF0; // 'A' (0x41) becomes F0: the first digit changes from 4 to F
    v.viewport()->update();
    HexViewWindow::Settle();
    EXPECT_NE(Grab(v).copy(cell), before);
}

// A paint of part of the view, as a caret blink asks for, which may reuse what was last painted.
QImage RenderPart(TestHexView& v, const QRect& part) {
    QImage image(v.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    v.viewport()->render(&image, QPoint(), QRegion(part));
    return image.copy(part);
}

// A change shows in the next paint, however small: the host or the caret may paint part of the
// view before the whole repaint that the change schedules.
TEST_F(HexViewPaint, APartialPaintShowsChangesMadeWithoutARepaint) {
    std::vector<uint8_t> other(512, 0x33);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"selection", [&] { v.SetSelection(17, 40, false); }},
        {"highlight", [&] { v.SetHighlight(common::ByteRange::FromEnds(18, 50), false); }},
        {"rows scrolled", [&] { v.Scroller().ScrollToLine(3); }},
        {"range brought into view", [&] { v.MakeVisible(500, 500); }},
        {"address column", [&] { v.SetShowAddress(false); }},
        {"other bytes",
         [&] {
             v.SetData({other.data(), uint32_t(other.size())});
         }},
        {"selection in view", [&] { v.SetSelection(400, 430, false); }},
        // The button stays down: only its release asks for a repaint.
        {"selection dropped by a press",
         [&] {
             QTest::mousePress(v.viewport(), Qt::LeftButton, {}, DigitCell(v, 460, 0).center());
         }},
    };
    const FlashTime steady(0); // the caret is in both paints or in neither
    w.FocusView();
    const QRect part(0, 0, v.viewport()->width(), v.viewport()->height() - 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grab(v); // what is shown now is what was last painted
        c.change();
        const QImage partial = RenderPart(v, part);
        EXPECT_EQ(partial, Grab(v).copy(part));
    }
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, DigitCell(v, 460, 0).center());
}

} // namespace

} // namespace hexview
