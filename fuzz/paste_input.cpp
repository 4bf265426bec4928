// One paste input: a "BinaryData" block, as another program may leave it on the clipboard, pasted
// by the real control over a buffer it has bound, through the command the menu sends.
//
// The input starts with the situation, then the block:
//   0      flags: 0x01 read-only, 0x02 a one-row control, 0x04 bytes per row fitted to the width,
//          0x08 address column, 0x10 character column, 0x20 pasted by Ctrl+V (else by the paste
//          command), 0x40 no buffer bound, 0x80 the selection brought into view
//   1      0x03 caret, 0x0C selection start, 0x30 selection end: how each offset below is taken
//          (see TakeOffset); 0x40 caret on the high digit; 0x80 the clipboard holds text only
//   2-3    buffer size, 0 to 65,535 bytes
//   4-15   caret, selection start, selection end (32 bits each)
//   16     bytes per row setting     17  address digits
//   18-19  width, 20-21 height (low 12 bits each)
//   22     seed of the buffer's bytes    23  rows scrolled down before the paste
//   24...  the block: a 4-byte little-endian count, then the bytes

#include "fuzz_inputs.h"
#include "input_reader.h"

#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_ctrl.h"
#include "hexview/hex_view_scroll_controller.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

using hexview::CHexViewCtrl;
using hexview::ES_MULTILINE;
using hexview::kHexUnset;

namespace {

class PasteView : public CHexViewCtrl {
public:
    using CHexViewCtrl::CHexViewCtrl;
    // The slot that the menu's Paste item runs.
    void ChoosePaste() { Clipboard().Paste(); }
};

// What the control tells its host, in order.
class NotificationRecorder {
public:
    enum Kind { kAboutToPaste, kBytesChanged };
    struct Notification {
        Kind kind;
        uint32_t first;
        uint32_t count;
    };
    std::vector<Notification> commands;

    explicit NotificationRecorder(CHexViewCtrl* view) {
        QObject::connect(view, &CHexViewCtrl::AboutToPaste, view, [this] {
            commands.push_back({kAboutToPaste, 0, 0});
        });
        QObject::connect(view, &CHexViewCtrl::BytesChanged, view,
                         [this](uint32_t first, uint32_t count) {
                             commands.push_back({kBytesChanged, first, count});
                         });
    }
};

// Offsets inside the data, anywhere at all, unset, or around its end on both sides.
uint32_t TakeOffset(unsigned mode, uint32_t raw, uint32_t size) {
    switch (mode & 3) {
    case 0:
        return size != 0 ? raw % size : raw;
    case 1:
        return raw;
    case 2:
        return kHexUnset;
    default:
        return size - 4 + raw % 8; // wraps for buffers of fewer than 4 bytes, as it may
    }
}

struct Snapshot {
    uint32_t selStart = kHexUnset;
    uint32_t selEnd = kHexUnset;
    uint32_t caret = 0;
    bool highNibble = true;
    uint32_t topLine = 0;
    uint32_t scrollX = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const PasteView& view) {
    Snapshot snapshot;
    snapshot.selStart = view.Cursor().State().selStart;
    snapshot.selEnd = view.Cursor().State().selEnd;
    snapshot.caret = view.Cursor().Caret().offset;
    snapshot.highNibble = view.Cursor().Caret().highNibble;
    snapshot.topLine = view.GetLayout().topLine;
    snapshot.scrollX = view.GetLayout().scrollX;
    return snapshot;
}

std::string Describe(const Snapshot& s) {
    return "selection " + std::to_string(s.selStart) + ".." + std::to_string(s.selEnd) +
           ", caret " + std::to_string(s.caret) + (s.highNibble ? " high" : " low") + ", top " +
           std::to_string(s.topLine) + ", x " + std::to_string(s.scrollX);
}

bool InRange(uint64_t value, uint64_t first, uint64_t last) {
    return first <= value && value <= last;
}

InputOutcome PasteOnce(const uint8_t* input, size_t inputSize) {
    InputReader in(input, inputSize);
    const uint8_t flags = in.Byte();
    const uint8_t modes = in.Byte();
    const uint32_t size = in.U16();
    const uint32_t rawCaret = in.U32();
    const uint32_t rawSelStart = in.U32();
    const uint32_t rawSelEnd = in.U32();
    const uint8_t bytesPerRow = in.Byte();
    const uint8_t addressDigits = in.Byte();
    const int width = in.U16() & 0x0FFF;
    const int height = in.U16() & 0x0FFF;
    const uint8_t seed = in.Byte();
    const uint8_t scrollRows = in.Byte();
    const std::span<const uint8_t> block = in.Rest();

    const bool readOnly = (flags & 0x01) != 0;
    const bool multiLine = (flags & 0x02) == 0;
    const bool bound = (flags & 0x40) == 0;
    const bool textOnly = (modes & 0x80) != 0;

    // Exactly the size asked for, so a write or read one byte past the end meets a redzone.
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    for (uint32_t i = 0; i < size; ++i)
        buffer[i] = static_cast<uint8_t>(i * 131 + seed);
    const std::vector<uint8_t> before(buffer.get(), buffer.get() + size);

    QWidget host;
    auto* view = new PasteView(&host, multiLine ? ES_MULTILINE : 0);
    NotificationRecorder parent(view);
    view->SetBytesPerRow(bytesPerRow, (flags & 0x04) != 0);
    view->SetShowAddress((flags & 0x08) != 0);
    view->SetShowText((flags & 0x10) != 0);
    view->SetAddressDigits(addressDigits);
    view->setGeometry(0, 0, width, height);
    // Never shown, so Qt holds the size change back until it would be; the control needs it now.
    QResizeEvent resize(view->size(), QSize());
    QCoreApplication::sendEvent(view, &resize);

    view->SetData(bound ? std::span<uint8_t>(buffer.get(), size) : std::span<uint8_t>());
    view->Scroller().ScrollToLine(scrollRows);
    view->PlaceCaret(TakeOffset(modes, rawCaret, size), (modes & 0x40) != 0);
    view->SetSelection(TakeOffset(modes >> 2, rawSelStart, size),
                       TakeOffset(modes >> 4, rawSelEnd, size), (flags & 0x80) != 0);
    view->SetReadOnly(readOnly);
    QCoreApplication::sendPostedEvents(view);

    const QByteArray blockBytes(reinterpret_cast<const char*>(block.data()),
                                static_cast<qsizetype>(block.size()));
    auto* mime = new QMimeData;
    if (textOnly)
        mime->setText(QString::fromLatin1(blockBytes.toHex(' ')));
    else
        mime->setData(QStringLiteral("BinaryData"), blockBytes);
    QGuiApplication::clipboard()->setMimeData(mime);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    if (offered == nullptr ||
        (!textOnly && offered->data(QStringLiteral("BinaryData")) != blockBytes))
        return {"the clipboard did not take the block"};

    // What the paste must come to: from the selection's first byte, whichever order its ends were
    // set in, or else the caret, as many of the block's bytes as it carries, has and the buffer
    // has room for.
    const Snapshot was = Take(*view);
    const bool hadSelection = was.selStart != kHexUnset && was.selEnd != kHexUnset;
    const uint32_t target = hadSelection ? std::min(was.selStart, was.selEnd) : was.caret;
    uint32_t count = 0;
    if (!readOnly && bound && !textOnly && block.size() >= 4 && target < size) {
        const uint64_t claimed =
            block[0] | block[1] << 8 | block[2] << 16 | uint64_t{block[3]} << 24;
        count = static_cast<uint32_t>(
            std::min({claimed, uint64_t{block.size() - 4}, uint64_t{size} - target}));
    }

    if ((flags & 0x20) != 0) {
        QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &ctrlV);
    } else {
        view->ChoosePaste();
    }
    QCoreApplication::sendPostedEvents(view);

    InputOutcome outcome{{}, count};
    const Snapshot now = Take(*view);
    std::string& problem = outcome.problem;
    if (view->Model().Size() != (bound ? size : 0))
        problem = "the data size changed to " + std::to_string(view->Model().Size());
    for (uint32_t i = 0; i < size && problem.empty(); ++i) {
        const bool written = i - target < count; // unsigned: below target wraps past count
        const uint8_t expected = written ? block[4 + (i - target)] : before[i];
        if (buffer[i] != expected)
            problem = "byte " + std::to_string(i) + " is " + std::to_string(buffer[i]) + ", not " +
                      std::to_string(expected) + " (" + std::to_string(count) +
                      " bytes to write at " + std::to_string(target) + ")";
    }
    if (!problem.empty())
        return outcome;

    if (count == 0) {
        if (now != was)
            problem =
                "a paste that writes nothing changed " + Describe(was) + " to " + Describe(now);
        else if (!parent.commands.empty())
            problem = "a paste that writes nothing notified the host";
        return outcome;
    }

    const uint32_t last = target + count - 1;
    if (now.selStart != target || now.selEnd != last)
        problem = "the pasted bytes " + std::to_string(target) + ".." + std::to_string(last) +
                  " are not the selection: " + Describe(now);
    else if (now.caret != last || now.highNibble)
        problem = "the caret is not on the low digit of the last pasted byte: " + Describe(now);
    else if (parent.commands.size() != 2)
        problem = "the host was notified " + std::to_string(parent.commands.size()) + " times";
    else if (parent.commands[0].kind != NotificationRecorder::kAboutToPaste ||
             parent.commands[1].kind != NotificationRecorder::kBytesChanged ||
             parent.commands[1].first != target || parent.commands[1].count != count)
        problem = "the notifications do not name the paste, then the change of the written bytes";
    else if (now.topLine > view->GetLayout().maxTopLine ||
             now.scrollX > static_cast<uint32_t>(std::max(view->GetLayout().maxScrollX, 0)))
        problem = "scrolled past the limits: " + Describe(now);
    if (!problem.empty())
        return outcome;

    // A selection that is set anew is brought into view: one of its ends stands in the full rows
    // (the byte just after them counts), or it covers all of them. Setting the same pair again
    // does not scroll.
    const bool reselected = was.selStart != target || was.selEnd != last;
    if (multiLine && reselected && view->GetLayout().fullRows > 0) {
        const uint64_t first = uint64_t{now.topLine} * view->GetLayout().bytesPerRow;
        const uint64_t pastFull =
            first + uint64_t{view->GetLayout().fullRows} * view->GetLayout().bytesPerRow;
        const bool inView = InRange(target, first, pastFull) || InRange(last, first, pastFull) ||
                            (target <= first && last >= pastFull);
        if (!inView)
            problem = "the pasted bytes " + std::to_string(target) + ".." + std::to_string(last) +
                      " are out of view: " + Describe(now) + ", " +
                      std::to_string(view->GetLayout().fullRows) + " full rows of " +
                      std::to_string(view->GetLayout().bytesPerRow);
    }
    return outcome;
}

} // namespace

InputOutcome RunPasteInput(const uint8_t* input, size_t inputSize) {
    if (QGuiApplication::instance() == nullptr)
        return {"the paste input needs a QApplication"};
    InputOutcome outcome = PasteOnce(input, inputSize);
    // No event loop runs between inputs, and Qt's queue keeps a place for every event that was
    // posted to a widget now gone until the whole queue is sent; without this each input would
    // walk all the places the ones before it left.
    QCoreApplication::sendPostedEvents();
    return outcome;
}
