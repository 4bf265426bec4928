// A copy holds the bytes as they were when it was made: a later paste over them, a new buffer
// bound to the view, or the view going away change nothing on the clipboard.
#include "test_hex_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace hexview {

namespace {

QByteArray ClipboardForm(const char* format) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime != nullptr ? mime->data(QLatin1String(format)) : QByteArray();
}

// The "BinaryData" block of `bytes`, written out by hand: count, then the bytes.
QByteArray Block(const std::vector<uint8_t>& bytes) {
    QByteArray block;
    for (int i = 0; i < 4; ++i)
        block.append(char(bytes.size() >> (8 * i)));
    block.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return block;
}

// 64 bytes whose value is their offset, 16 to a row.
struct CopySnapshot : ::testing::Test {
    void SetUp() override {
        v.SetBytesPerRow(16, false);
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        HexViewWindow::Settle();
        w.FocusView();
    }
    void Copy(uint32_t first, uint32_t last) {
        v.SetSelection(first, last, false);
        QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
    }

    HexViewWindow w{400, 300};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(64);
};

TEST_F(CopySnapshot, APasteOverTheCopiedBytesLeavesTheClipboardAsCopied) {
    // The copied bytes are 10 to 19; the paste writes them again from the caret, so that it
    // changes some of them: inside the range, on its last byte only, on its first byte only.
    const std::vector<uint8_t> copied{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const QByteArray text = "0A 0B 0C 0D 0E 0F 10 11 12 13\n";
    for (const uint32_t target : {12u, 19u, 1u}) {
        SCOPED_TRACE(target);
        std::iota(data.begin(), data.end(), uint8_t{0});
        Copy(10, 19);
        // A paste goes to the selection's start when there is one.
        v.SetSelection(kHexUnset, kHexUnset, false);
        v.PlaceCaret(target, true);
        QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(std::vector<uint8_t>(data.begin() + target, data.begin() + target + 10), copied);
        ASSERT_NE(std::vector<uint8_t>(data.begin() + 10, data.begin() + 20), copied);

        EXPECT_EQ(ClipboardForm("BinaryData"), Block(copied));
        EXPECT_EQ(ClipboardForm("text/plain"), text);
    }
}

TEST_F(CopySnapshot, TheCopyOutlivesTheBufferItCameFrom) {
    // Each way the view lets go of the bytes; the buffer is then overwritten and freed, so that
    // a copy still reading it would show other bytes or trip the address sanitizer.
    std::vector<uint8_t> other(32, 0x55);
    const std::function<void()> letGo[] = {
        [&] { v.SetData({}); },
        [&] {
            v.SetData({other.data(), uint32_t(other.size())});
        },
        [&] {
            v.SetData({data.data(), uint32_t(data.size())});
        }, // the same buffer again
    };
    const std::vector<uint8_t> copied{30, 31, 32, 33};
    for (const auto& release : letGo) {
        SCOPED_TRACE(&release - letGo);
        auto buffer = std::make_unique<std::vector<uint8_t>>(64);
        std::iota(buffer->begin(), buffer->end(), uint8_t{0});
        v.SetData({buffer->data(), uint32_t(buffer->size())});
        Copy(30, 33);
        release();
        std::fill(buffer->begin(), buffer->end(), uint8_t{0xEE});
        buffer.reset();

        EXPECT_EQ(ClipboardForm("BinaryData"), Block(copied));
        // 16 bytes a row and a selection shorter than one: one line from the left.
        EXPECT_EQ(ClipboardForm("text/plain"), QByteArray("1E 1F 20 21\n"));
    }
}

TEST_F(CopySnapshot, AViewGoneWhileBoundLeavesACopyThatOffersNothing) {
    // Its owner may free the bytes right after the view, or may have freed them before: the copy
    // must not read them, and nothing stale is offered instead.
    auto buffer = std::make_unique<std::vector<uint8_t>>(64, uint8_t{0x42});
    v.SetData({buffer->data(), uint32_t(buffer->size())});
    Copy(0, 63);
    ASSERT_EQ(ClipboardForm("BinaryData").size(), 4 + 64);
    buffer.reset();
    delete w.view;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->formats().isEmpty());
    EXPECT_TRUE(ClipboardForm("BinaryData").isEmpty());
    EXPECT_TRUE(ClipboardForm("text/plain").isEmpty());
}

} // namespace

} // namespace hexview
