#include "hexview/hex_view_clipboard_controller.h"

#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_clipboard_data.h"
#include "platform/clipboard.h"
#include "platform/command_ids.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <span>

namespace hexview {

namespace {

bool ClipboardOffersBinaryData() {
    // Asks for the format's presence only; the bytes are fetched by the paste itself.
    const QMimeData* data = platform::GetClipboardData();
    return data != nullptr && data->hasFormat(QLatin1String(kBinaryDataFormat));
}

QAction* AddCommand(QMenu& menu, const QString& text, unsigned nID, bool bEnabled) {
    QAction* action = menu.addAction(text);
    action->setData(nID);
    action->setEnabled(bEnabled);
    return action;
}

} // namespace

void CHexClipboardController::ContextMenu(std::optional<QPoint> screenPoint) {
    QPoint ptMenu;
    if (!screenPoint) {
        // From the keyboard: near the top left corner, selection and caret as they are.
        ptMenu = m_view.viewport()->mapToGlobal(QPoint(5, 5));
    } else {
        ptMenu = *screenPoint;
        if (m_view.m_model.Data() != nullptr) {
            // A click outside the selection drops it and takes the caret along, so that what the
            // menu acts on is what was clicked; a click inside keeps it for Copy.
            m_view.EnsureLayout();
            const QPoint point = m_view.viewport()->mapFromGlobal(ptMenu);
            if (m_view.m_cursor.MenuClick(point.x(), point.y()))
                m_view.Invalidate();
            m_view.ShowCaret();
        }
    }

    // The menu runs its own event loop, in which anything may happen to the view, deleting it
    // included; the menu, its child, then goes with it, and so does this controller. So the menu
    // lives on the heap and both are watched, never owned by this frame.
    CHexViewCtrl& view = m_view;
    const QPointer<CHexViewCtrl> self(&view);
    const QPointer<QMenu> menu(new QMenu(&view));
    AddCommand(*menu, QStringLiteral("Copy"), platform::ID_EDIT_COPY, view.HasSelection());
    AddCommand(*menu, QStringLiteral("Paste"), platform::ID_EDIT_PASTE,
               ClipboardOffersBinaryData() && !view.Settings().readOnly);
    const qsizetype editCommands = menu->actions().size();
    view.PrepareContextMenu(menu);
    if (menu == nullptr)
        return;
    // Put in after the hook, so that a host sees the menu as it always was, yet ahead of the
    // host's own items.
    QAction* const hostFirst = menu->actions().value(editCommands, nullptr);
    menu->insertAction(hostFirst, AddCommand(*menu, QStringLiteral("Copy as C array"),
                                             platform::ID_EDIT_COPY_C_ARRAY, view.HasSelection()));
    QAction* goTo = AddCommand(*menu, QStringLiteral("Go to offset\u2026"),
                               platform::ID_GO_TO_OFFSET, view.m_model.HasBytes());
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    menu->insertAction(hostFirst, goTo);

    QAction* chosen = menu->exec(ptMenu);
    if (self == nullptr)
        return;
    const QVariant command = menu != nullptr && chosen != nullptr ? chosen->data() : QVariant();
    delete menu;
    if (command.isValid())
        RunCommand(command.toUInt());
}

bool CHexClipboardController::RunCommand(unsigned id) {
    switch (id) {
    case platform::ID_EDIT_COPY:
        Copy();
        return true;
    case platform::ID_EDIT_PASTE:
        Paste();
        return true;
    case platform::ID_EDIT_SELECT_ALL:
        SelectAll();
        return true;
    case platform::ID_EDIT_COPY_C_ARRAY:
        CopyAsCArray();
        return true;
    case platform::ID_GO_TO_OFFSET:
        m_view.AskGoToOffset();
        return true;
    default:
        return false;
    }
}

CHexClipboardController::~CHexClipboardController() {
    if (m_pSnapshot != nullptr)
        m_pSnapshot->Abandon();
}

void CHexClipboardController::DetachSnapshot() {
    if (m_pSnapshot != nullptr)
        m_pSnapshot->Detach();
}

void CHexClipboardController::Copy() {
    const HexSelection selection = m_view.m_cursor.Selection();
    const uint8_t* const data = m_view.m_model.Data();
    const uint32_t size = m_view.m_model.Size();
    if (selection.IsEmpty() || data == nullptr)
        return;
    m_view.EnsureLayout();
    const uint32_t first = selection.first;
    const uint32_t last = std::min(selection.last, size - 1);
    if (size == 0 || first > last)
        return;
    // The forms are made when another program asks for one, not here: a copy of a whole big file
    // must not hold up the window nor take several times its size up front.
    const std::span<const uint8_t> bytes(data + first, size_t{last} - first + 1);
    auto snapshot =
        std::make_unique<CHexClipboardSnapshot>(bytes, first, m_view.m_layout.bytesPerRow);
    const QPointer<CHexClipboardSnapshot> previous = m_pSnapshot;
    m_pSnapshot = snapshot.get();
    if (!platform::SetClipboard(std::move(snapshot)))
        QApplication::beep();
    // Should the clipboard still keep the previous copy somewhere, it must not go on reading
    // bytes that this view no longer watches for it.
    if (previous != nullptr && previous != m_pSnapshot)
        previous->Detach();
}

void CHexClipboardController::CopyAsCArray() {
    const HexSelection selection = m_view.m_cursor.Selection();
    const uint8_t* const data = m_view.m_model.Data();
    const uint32_t size = m_view.m_model.Size();
    if (selection.IsEmpty() || data == nullptr || size == 0 || selection.first >= size)
        return;
    const uint32_t last = std::min(selection.last, size - 1);
    auto mime = std::make_unique<QMimeData>();
    mime->setText(QString::fromLatin1(
        FormatCArrayText({data + selection.first, size_t{last} - selection.first + 1})));
    if (!platform::SetClipboard(std::move(mime)))
        QApplication::beep();
}

void CHexClipboardController::Paste() {
    CHexByteModel& model = m_view.m_model;
    if (m_view.m_settings.readOnly || model.Data() == nullptr)
        return;
    // Checked again here: the clipboard may have changed since the menu looked at it.
    const QMimeData* mime = platform::GetClipboardData();
    if (mime == nullptr || !mime->hasFormat(QLatin1String(kBinaryDataFormat)))
        return;
    const QByteArray block = mime->data(QLatin1String(kBinaryDataFormat));
    const std::span<const uint8_t> payload = BinaryDataPayload(
        {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});

    const HexSelection selection = m_view.m_cursor.Selection();
    const uint32_t target = selection.IsEmpty() ? m_view.m_cursor.Caret().offset : selection.first;
    if (target >= model.Size())
        return;
    // Never past the end of the data: the buffer keeps its size.
    const auto count =
        static_cast<uint32_t>(std::min<uint64_t>(payload.size(), uint64_t{model.Size()} - target));
    // Nothing to write leaves everything as it is: no selection, caret or notification.
    if (count == 0)
        return;
    // The host hears of the write before it happens; should it rebind or release the buffer
    // meanwhile, the bytes have nowhere safe to go.
    const uint8_t* const boundData = model.Data();
    const uint32_t boundSize = model.Size();
    const QPointer<CHexViewCtrl> self(&m_view);
    emit m_view.AboutToPaste();
    if (self == nullptr || model.Data() != boundData || model.Size() != boundSize)
        return;

    // The written bytes are selected first, so that the host, told of the change last, finds the
    // view showing them.
    const uint32_t last = target + count - 1;
    if (m_view.m_cursor.SelectWritten(target, last))
        m_view.MakeVisible(target, last, false);
    m_view.ShowCaret();
    if (m_pSnapshot != nullptr && m_pSnapshot->Borrows({model.Data() + target, count}))
        m_pSnapshot->Detach();
    model.Write(target, payload.first(count));
}

void CHexClipboardController::SelectAll() {
    if (m_view.m_cursor.SelectAll())
        m_view.Invalidate();
}

} // namespace hexview
