/*
 * Presents the hex cells to screen readers as one read-only text, converting between character
 * positions and byte offsets by arithmetic. A byte takes three characters, except that no blank
 * follows the last one. Lookups by word or line turn an offset into a unit index, the index into
 * bounds, and the bounds into a string cut from freshly built cells, so the full text is never
 * stored. Requests to move the caret, the selection or the scroll position go on to the view. In
 * the other direction, HexViewAccessibleUpdate leads to Announce, which sends events for what
 * differs from the state last announced.
 */
#include "hexview/hex_view_accessible.h"

#include "hexview/hex_view_ctrl.h"
#include "hexview/hex_view_text.h"

#include <QAccessible>

#include <algorithm>
#include <limits>
#include <string>

namespace hexview {

namespace {

constexpr int64_t kCharsPerByte = 3; // two digits and the blank that follows

// Null for an object of another class lets Qt go on to its other factories.
QAccessibleInterface* CreateForHexView(const QString&, QObject* object) {
    if (auto* view = qobject_cast<CHexViewCtrl*>(object))
        return new HexViewAccessible(view);
    return nullptr;
}

// "0x" and the offset in eight digits, or the byte in two, as the view shows them.
QString HexOffset(uint32_t offset) {
    return QStringLiteral("0x") + QString::fromStdString(FormatAddress(offset, 8));
}

QString HexByte(uint8_t byte) {
    std::string digits;
    AppendHexCells(digits, &byte, 1);
    return QStringLiteral("0x") + QString::fromStdString(digits);
}

} // namespace

void InstallHexViewAccessibility() {
    // The local static is initialized once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(CreateForHexView);
        return true;
    }();
    (void)installed;
}

void HexViewAccessibleUpdate(CHexViewCtrl* view, bool dataChanged) {
    // The last state heard is kept whether or not a bridge listens yet (QAccessible drops the
    // events then), so one that starts later hears only real changes.
    if (auto* iface = dynamic_cast<HexViewAccessible*>(QAccessible::queryAccessibleInterface(view)))
        iface->Announce(dataChanged);
}

HexViewAccessible::HexViewAccessible(CHexViewCtrl* view)
    : QAccessibleWidget(view, QAccessible::EditableText, QStringLiteral("Bytes")) {}

// The constructor accepts only a CHexViewCtrl, so the widget is cast back without a check.
CHexViewCtrl* HexViewAccessible::View() const {
    return static_cast<CHexViewCtrl*>(widget());
}

void* HexViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The result travels as a void pointer, so it must already point at the text interface part of
    // this object; without the cast the caller would get the address of another base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString HexViewAccessible::text(QAccessible::Text t) const {
    const CHexViewCtrl* view = View();
    if (t == QAccessible::Name)
        return QStringLiteral("Bytes");
    if (t != QAccessible::Description)
        return QAccessibleWidget::text(t);
    const uint32_t offset = view->Cursor().Caret().offset;
    // Asked for while the view is between two buffers too: only a caret on a byte is told.
    if (view->Model().Data() == nullptr || offset >= view->Model().Size())
        return QStringLiteral("No bytes");
    QString words = QStringLiteral("Offset %1, byte %2")
                        .arg(HexOffset(offset), HexByte(view->Model().Data()[offset]));
    if (const HexSelection selection = view->Cursor().Selection(); !selection.IsEmpty()) {
        // Both ends are inclusive, and 64 bits keep the added 1 from wrapping: 0x10 to 0x1F gives
        // 16 bytes.
        const uint64_t length = uint64_t{selection.last} - selection.first + 1;
        words += QStringLiteral("; selection from %1, %2 bytes")
                     .arg(HexOffset(selection.first))
                     .arg(length);
    }
    return words;
}

QAccessible::State HexViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Keys never type into the bytes; only a paste writes them.
    state.readOnly = true;
    state.editable = false;
    state.multiLine = View()->Settings().multiLine;
    state.selectableText = true;
    return state;
}

int HexViewAccessible::characterCount() const {
    const uint32_t size = View()->Model().Data() != nullptr ? View()->Model().Size() : 0;
    if (size == 0)
        return 0;
    // Two bytes give 2 * 3 - 1 = 5 characters. Qt counts positions in int, so above 715,827,882
    // bytes the count stays at the largest int and the characters beyond it cannot be reached from
    // here.
    return static_cast<int>(
        std::min<int64_t>(int64_t{size} * kCharsPerByte - 1, std::numeric_limits<int>::max()));
}

int HexViewAccessible::cursorPosition() const {
    if (characterCount() == 0)
        return 0;
    const CaretStop caret = View()->Cursor().Caret();
    // The low digit of byte 2 is at 2 * 3 + 1 = 7. The sum is made in 64 bits and limited to the
    // count, which a caret far into a huge buffer would exceed.
    return static_cast<int>(std::min<int64_t>(
        int64_t{caret.offset} * kCharsPerByte + (caret.highNibble ? 0 : 1), characterCount()));
}

void HexViewAccessible::setCursorPosition(int position) {
    if (characterCount() == 0)
        return;
    // A position after the last character lands on the last digit. Position 7 then means byte 2,
    // low digit; position 8, the blank after it, goes to that same low digit, as only a remainder
    // of 0 selects the high one.
    position = std::clamp(position, 0, characterCount() - 1);
    const auto offset = static_cast<uint32_t>(position / kCharsPerByte);
    View()->MakeVisible(offset, offset);
    View()->PlaceCaret(offset, position % kCharsPerByte == 0);
}

int HexViewAccessible::selectionCount() const {
    return View()->HasSelection() ? 1 : 0;
}

void HexViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const HexSelection range = View()->Cursor().Selection();
    if (selectionIndex != 0 || range.IsEmpty())
        return;
    // Tripling an offset can exceed an int, so the product is made in 64 bits and cut to the text.
    // Bytes 1 to 2 become 3 to 8: the end is exclusive and leaves out the blank after the last
    // byte.
    const auto clampToText = [this](int64_t offset) {
        return static_cast<int>(std::min<int64_t>(offset, characterCount()));
    };
    *startOffset = clampToText(int64_t{range.first} * kCharsPerByte);
    *endOffset = clampToText(int64_t{range.last} * kCharsPerByte + 2);
}

void HexViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0 || characterCount() == 0 || endOffset <= startOffset)
        return;
    // Touching part of a byte selects it whole. The end is exclusive, so its last character is
    // endOffset - 1: characters 4 to 7 select bytes 1 to 2.
    View()->SetSelection(static_cast<uint32_t>(std::max(startOffset, 0) / kCharsPerByte),
                         static_cast<uint32_t>((endOffset - 1) / kCharsPerByte), true);
}

void HexViewAccessible::addSelection(int startOffset, int endOffset) {
    // One selection at most: a new one replaces it.
    setSelection(0, startOffset, endOffset);
}

void HexViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        View()->SetSelection(kHexUnset, kHexUnset, false);
}

QString HexViewAccessible::text(int startOffset, int endOffset) const {
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    // A negative end asks for the text up to its end; an end before the start is raised to the
    // start and gives an empty string.
    endOffset = std::clamp(endOffset < 0 ? count : endOffset, startOffset, count);
    // Limits the work before any cell is built, so a request for the whole text of a big file gets
    // only its beginning.
    endOffset = std::min(endOffset, startOffset + kHexAccessibleTextLimit);
    if (endOffset == startOffset)
        return {};
    // The cells of the bytes the characters fall in, and of the next byte for the blank
    // between them.
    const int64_t firstByte = startOffset / kCharsPerByte;
    // The extra byte is held to the last one of the buffer, or the final characters would make the
    // cells read past it.
    const int64_t lastByte =
        std::min<int64_t>((endOffset - 1) / kCharsPerByte + 1, int64_t{View()->Model().Size()} - 1);
    std::string cells;
    AppendHexCells(cells, View()->Model().Data() + firstByte,
                   static_cast<size_t>(lastByte - firstByte + 1));
    // The cells begin at a whole byte, so the characters before the start are skipped. For 4 to 6,
    // firstByte is 1 and the copy starts at 4 - 3 = 1, taking the low digit and the blank.
    return QString::fromLatin1(cells.data() + (startOffset - firstByte * kCharsPerByte),
                               endOffset - startOffset);
}

int64_t HexViewAccessible::UnitIndex(int offset, QAccessible::TextBoundaryType boundaryType) const {
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        return offset;
    case QAccessible::WordBoundary:
        return offset / kCharsPerByte;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        return offset / (kCharsPerByte * std::max<uint32_t>(View()->GetLayout().bytesPerRow, 1));
    case QAccessible::NoBoundary:
        return 0;
    }
    return 0;
}

HexViewAccessible::Unit
HexViewAccessible::UnitBounds(int64_t index, QAccessible::TextBoundaryType boundaryType) const {
    const int64_t count = characterCount();
    int64_t start = 0, end = count;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        start = index;
        end = index + 1;
        break;
    case QAccessible::WordBoundary:
        start = index * kCharsPerByte;
        end = start + 2;
        break;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
        const int64_t rowChars =
            kCharsPerByte * std::max<uint32_t>(View()->GetLayout().bytesPerRow, 1);
        start = index * rowChars;
        end = start + rowChars - 1;
        break;
    }
    case QAccessible::NoBoundary:
        break;
    }
    return {static_cast<int>(std::clamp<int64_t>(start, 0, count)),
            static_cast<int>(std::clamp<int64_t>(end, 0, count))};
}

QString HexViewAccessible::UnitText(int64_t index, QAccessible::TextBoundaryType boundaryType,
                                    int* startOffset, int* endOffset) const {
    // A negative index stands for no unit: both offsets become 0 and the string is empty. The
    // lookups below pass -1 for this.
    const Unit unit = index < 0 ? Unit{0, 0} : UnitBounds(index, boundaryType);
    *startOffset = unit.start;
    *endOffset = unit.end;
    return text(unit.start, unit.end);
}

QString HexViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    if (offset < 0 || offset >= characterCount())
        return UnitText(-1, boundaryType, startOffset, endOffset);
    return UnitText(UnitIndex(offset, boundaryType), boundaryType, startOffset, endOffset);
}

QString HexViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    // Unlike the other two lookups, this one accepts the position after the last character, so the
    // character before it can still be read. In the first unit the index becomes -1, which yields
    // nothing.
    offset = std::clamp(offset, 0, characterCount());
    return UnitText(UnitIndex(offset, boundaryType) - 1, boundaryType, startOffset, endOffset);
}

QString HexViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    // NoBoundary has to be refused here: UnitBounds ignores the index for it and would return the
    // whole text as the part that follows.
    if (offset < 0 || offset >= characterCount() || boundaryType == QAccessible::NoBoundary)
        return UnitText(-1, boundaryType, startOffset, endOffset);
    const int64_t next = UnitIndex(offset, boundaryType) + 1;
    if (UnitBounds(next, boundaryType).start >= characterCount())
        return UnitText(-1, boundaryType, startOffset, endOffset);
    return UnitText(next, boundaryType, startOffset, endOffset);
}

QRect HexViewAccessible::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount())
        return {};
    const auto box =
        ComputeCaretBox(View()->GetLayout(), static_cast<uint32_t>(offset / kCharsPerByte),
                        offset % kCharsPerByte == 0);
    // Without a box for the digit there is no rectangle to report.
    if (!box)
        return {};
    // A box without width would make an empty rectangle, so it gets at least one pixel. The box is
    // in viewport coordinates and is mapped to the screen, where accessibility clients expect it.
    const QRect local(box->x, box->y, std::max(box->width, 1), box->height);
    return QRect(View()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int HexViewAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

void HexViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    if (characterCount() == 0)
        return;
    // The end is exclusive, so 3 to 8 brings bytes 1 to 2 into view.
    View()->MakeVisible(static_cast<uint32_t>(std::max(startIndex, 0) / kCharsPerByte),
                        static_cast<uint32_t>(std::max(endIndex - 1, 0) / kCharsPerByte));
}

QString HexViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void HexViewAccessible::Announce(bool dataChanged) {
    CHexViewCtrl* view = View();
    bool changed = dataChanged;
    if (dataChanged) {
        QAccessibleEvent event(view, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&event);
    }
    const uint32_t start = view->Cursor().State().selStart;
    const uint32_t end = view->Cursor().State().selEnd;
    // Compared by the view's own ends rather than by characters, which stop at the largest int and
    // could hide a change far into a big buffer.
    if (start != m_announcedSelStart || end != m_announcedSelEnd) {
        // Stored before the event goes out, so a nested call made while it is handled finds no
        // difference and does not repeat it.
        m_announcedSelStart = start;
        m_announcedSelEnd = end;
        int first = 0, last = 0;
        selection(0, &first, &last);
        QAccessibleTextSelectionEvent event(view, first, last);
        event.setCursorPosition(cursorPosition());
        QAccessible::updateAccessibility(&event);
        changed = true;
    }
    const int cursor = cursorPosition();
    if (cursor != m_announcedCursor) {
        m_announcedCursor = cursor;
        QAccessibleTextCursorEvent event(view, cursor);
        QAccessible::updateAccessibility(&event);
        changed = true;
    }
    // The description quotes the caret's offset, its byte and the selection, so a change in any of
    // them can alter it. It is sent last and once, however many of the events above went out.
    if (changed) {
        QAccessibleEvent event(view, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace hexview
