// Clipboard and context menu: copy puts the selection on the clipboard as raw bytes
// ("BinaryData") and as hex text in one change, each form made when it is asked for; paste writes
// "BinaryData" bytes over the bound buffer in place, never past its end, and tells the parent; the
// context menu offers both.
#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_clipboard_snapshot.h"
#include "hexview/hex_view_clipboard_data.h"
#include "platform/clipboard.h"
#include "platform/command_ids.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <span>

namespace {

bool ClipboardOffersBinaryData() {
    // Asks for the format's presence only; the bytes are fetched by the paste itself.
    const QMimeData* data = GetClipboardData();
    return data != nullptr && data->hasFormat(QLatin1String(kBinaryDataFormat));
}

QAction* AddCommand(QMenu& menu, const QString& text, unsigned nID, bool bEnabled) {
    QAction* action = menu.addAction(text);
    action->setData(nID);
    action->setEnabled(bEnabled);
    return action;
}

} // namespace

void CHexViewCtrl::OnContextMenu(QWidget*, QPoint ptScreen) {
    QPoint ptMenu = ptScreen;
    if (ptScreen == QPoint(-1, -1)) {
        // From the keyboard: near the top left corner, selection and caret as they are.
        ptMenu = viewport()->mapToGlobal(QPoint(5, 5));
    } else if (m_pData != nullptr) {
        // A click outside the selection drops it and takes the caret along, so that what the
        // menu acts on is what was clicked; a click inside keeps it for Copy.
        EnsureLayout();
        const QPoint point = viewport()->mapFromGlobal(ptScreen);
        if (m_cursor.MenuClick(point.x(), point.y()))
            Invalidate();
        ShowCaret();
    }

    // The menu runs its own event loop, in which anything may happen to this control, deleting
    // it included; the menu, its child, then goes with it. So the menu lives on the heap and both
    // are watched, never owned by this frame.
    const QPointer<CHexViewCtrl> self(this);
    const QPointer<QMenu> menu(new QMenu(this));
    AddCommand(*menu, m_strCopyLabel, ID_EDIT_COPY, HasSelection());
    AddCommand(*menu, m_strPasteLabel, ID_EDIT_PASTE, ClipboardOffersBinaryData() && !m_bReadOnly);
    PrepareContextMenu(menu);
    if (menu == nullptr)
        return;

    QAction* chosen = menu->exec(ptMenu);
    if (self == nullptr)
        return;
    const QVariant command = menu != nullptr && chosen != nullptr ? chosen->data() : QVariant();
    delete menu;
    if (command.isValid())
        OnCommand(command.toUInt());
}

LRESULT CHexViewCtrl::OnCommandMessage(WPARAM wParam, LPARAM) {
    return OnCommand(LOWORD(wParam)) ? 1 : 0;
}

bool CHexViewCtrl::OnCommand(unsigned nID) {
    switch (nID) {
    case ID_EDIT_COPY:
        OnEditCopy();
        return true;
    case ID_EDIT_PASTE:
        OnEditPaste();
        return true;
    case ID_EDIT_SELECT_ALL:
        OnEditSelectAll();
        return true;
    default:
        return false;
    }
}

void CHexViewCtrl::OnEditCopy() {
    const HexCursor& cursor = m_cursor.Cursor();
    if (!cursor.HasSelection() || m_pData == nullptr)
        return;
    EnsureLayout();
    const uint32_t first = std::min(cursor.selStart, cursor.selEnd);
    const uint32_t last = std::min(std::max(cursor.selStart, cursor.selEnd), m_nDataSize - 1);
    if (m_nDataSize == 0 || first > last)
        return;
    // The forms are made when another program asks for one, not here: a copy of a whole big file
    // must not hold up the window nor take several times its size up front.
    const std::span<const uint8_t> bytes(m_pData + first, size_t{last} - first + 1);
    auto snapshot = std::make_unique<CHexClipboardSnapshot>(bytes, first, m_layout.bytesPerRow);
    const QPointer<CHexClipboardSnapshot> previous = m_pClipboardSnapshot;
    m_pClipboardSnapshot = snapshot.get();
    if (!SetClipboard(std::move(snapshot)))
        QApplication::beep();
    // Should the clipboard still keep the previous copy somewhere, it must not go on reading
    // bytes that this view no longer watches for it.
    if (previous != nullptr && previous != m_pClipboardSnapshot)
        previous->Detach();
}

void CHexViewCtrl::DetachClipboardSnapshot() {
    if (m_pClipboardSnapshot != nullptr)
        m_pClipboardSnapshot->Detach();
}

void CHexViewCtrl::OnEditPaste() {
    if (m_bReadOnly || m_pData == nullptr)
        return;
    // Checked again here: the clipboard may have changed since the menu looked at it.
    const QMimeData* data = GetClipboardData();
    if (data == nullptr || !data->hasFormat(QLatin1String(kBinaryDataFormat)))
        return;
    const QByteArray block = data->data(QLatin1String(kBinaryDataFormat));
    const std::span<const uint8_t> payload = BinaryDataPayload(
        {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});

    const HexCursor& cursor = m_cursor.Cursor();
    const uint32_t target = HasSelection() ? cursor.selStart : cursor.caret.offset;
    if (target >= m_nDataSize)
        return;
    // Never past the end of the data: the buffer keeps its size.
    const auto count =
        static_cast<uint32_t>(std::min<uint64_t>(payload.size(), uint64_t{m_nDataSize} - target));
    // Nothing to write leaves everything as it is: no selection, caret or notification.
    if (count == 0)
        return;
    // The parent hears of the write before it happens; should it rebind or release the buffer
    // meanwhile, the bytes have nowhere safe to go.
    const uint8_t* const boundData = m_pData;
    const uint32_t boundSize = m_nDataSize;
    NotifyParent(EN_BEFORE_PASTE);
    if (m_pData != boundData || m_nDataSize != boundSize)
        return;
    const std::span<uint8_t> written(m_pData + target, count);
    if (m_pClipboardSnapshot != nullptr && m_pClipboardSnapshot->Borrows(written))
        m_pClipboardSnapshot->Detach();
    std::copy_n(payload.begin(), count, written.begin());

    const uint32_t last = target + count - 1;
    if (m_cursor.SelectWritten(target, last))
        MakeVisible(target, last, false);
    ShowCaret();
    Invalidate();
    HexViewAccessibleUpdate(this, true);
    NotifyParent(EN_CHANGE);
}

void CHexViewCtrl::OnEditSelectAll() {
    // The caret and the anchor stay; the view does not move.
    if (m_cursor.SelectAll())
        Invalidate();
}

void CHexViewCtrl::NotifyParent(uint16_t nCode) {
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    const auto id = static_cast<uint16_t>(GetDlgCtrlID(this));
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, nCode), reinterpret_cast<LPARAM>(this));
}

void CHexViewCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const QPoint point =
        event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->globalPos();
    OnContextMenu(this, point);
}
