// What a screen reader gets from the hex view: an object named "Bytes", read-only text with a
// caret and a selection, and events when they or the bytes change.
//
// The text is the hex column as it reads: two upper-case digits per byte and one blank between
// bytes ("4C 01 00"), so byte b is the characters [3b, 3b + 2). The caret stands on the digit it
// stands on in the view; the selection covers the digits of its bytes; a line is a row of the
// view. The description says the same in words: the caret's offset, the byte under it and the
// selection's first byte and length. Text larger than the platform's character count can hold
// is cut there, and one request hands out at most kHexAccessibleTextLimit characters.
#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <cstdint>

namespace hexview {

class CHexViewCtrl;

inline constexpr int kHexAccessibleTextLimit = 1 << 16;

// Lets screen readers find the interface below for every hex view; the first call does it.
void InstallHexViewAccessibility();

// Tells assistive technology what changed since it last heard: the caret, the selection and,
// when `dataChanged`, the bytes. Only changes are sent.
void HexViewAccessibleUpdate(CHexViewCtrl* view, bool dataChanged = false);

class HexViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HexViewAccessible(CHexViewCtrl* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // The scroll bars and the viewport are the view's business, not the reader's.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Sends the events for what changed since the last call.
    void Announce(bool dataChanged);

private:
    struct Unit {
        int start;
        int end;
    };
    CHexViewCtrl* View() const;
    // The unit of `boundaryType` that holds `offset`, by number, and its characters.
    int64_t UnitIndex(int offset, QAccessible::TextBoundaryType boundaryType) const;
    Unit UnitBounds(int64_t index, QAccessible::TextBoundaryType boundaryType) const;
    QString UnitText(int64_t index, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                     int* endOffset) const;

    int m_announcedCursor = -1;
    uint32_t m_announcedSelStart = 0xFFFFFFFF;
    uint32_t m_announcedSelEnd = 0xFFFFFFFF;
};

} // namespace hexview
