#include "hexview/hex_view_clipboard_controller.h"

#include "hexview/hex_byte_model.h"
#include "hexview/hex_controller_view.h"
#include "hexview/hex_view_clipboard_data.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_settings.h"
#include "platform/clipboard.h"

#include <QAbstractScrollArea>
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

} // namespace

HexClipboardController::HexClipboardController(HexControllerView& view)
    : m_view(view), m_copy(new QAction(QStringLiteral("Copy"), &view.Widget())),
      m_paste(new QAction(QStringLiteral("Paste"), &view.Widget())),
      m_copyAsCArray(new QAction(QStringLiteral("Copy as C array"), &view.Widget())),
      m_goToOffset(new QAction(QStringLiteral("Go to offset\u2026"), &view.Widget())) {
    // Shown beside the item only: the key itself is the keyboard controller's, and the action
    // belongs to no widget but the menu while it is open.
    m_goToOffset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_copy, &QAction::triggered, this, &HexClipboardController::Copy);
    connect(m_paste, &QAction::triggered, this, &HexClipboardController::Paste);
    connect(m_copyAsCArray, &QAction::triggered, this, &HexClipboardController::CopyAsCArray);
    connect(m_goToOffset, &QAction::triggered, this, &HexClipboardController::GoToOffset);
}

void HexClipboardController::ContextMenu(std::optional<QPoint> screenPoint) {
    QAbstractScrollArea& area = m_view.Widget();
    QPoint menuPos;
    if (!screenPoint) {
        // From the keyboard: near the top left corner, selection and caret as they are.
        menuPos = area.viewport()->mapToGlobal(QPoint(5, 5));
    } else {
        menuPos = *screenPoint;
        if (m_view.Bytes().Data() != nullptr) {
            // A click outside the selection drops it and takes the caret along, so that what the
            // menu acts on is what was clicked; a click inside keeps it for Copy.
            m_view.EnsureLayout();
            const QPoint point = area.viewport()->mapFromGlobal(menuPos);
            if (m_view.CursorState().MenuClick(point.x(), point.y()))
                m_view.Invalidate();
            m_view.ShowCaret();
        }
    }

    const bool hasSelection = m_view.CursorState().HasSelection();
    m_copy->setEnabled(hasSelection);
    m_paste->setEnabled(ClipboardOffersBinaryData() && !m_view.Settings().readOnly);
    m_copyAsCArray->setEnabled(hasSelection);
    m_goToOffset->setEnabled(m_view.Bytes().HasBytes());

    // The menu runs its own event loop, in which anything may happen to the view, deleting it
    // included; the menu, its child, then goes with it, and so does this controller. So the menu
    // lives on the heap and both are watched, never owned by this frame. A chosen item runs its
    // slot from within that loop, as the menu closes.
    const QPointer<QAbstractScrollArea> self(&area);
    const QPointer<QMenu> menu(new QMenu(&area));
    menu->addAction(m_copy);
    menu->addAction(m_paste);
    const qsizetype editCommands = menu->actions().size();
    m_view.PrepareContextMenu(menu);
    if (menu == nullptr)
        return;
    // Put in after the hook, so that a host sees the menu as it always was, yet ahead of the
    // host's own items.
    QAction* const hostFirst = menu->actions().value(editCommands, nullptr);
    menu->insertAction(hostFirst, m_copyAsCArray);
    menu->insertAction(hostFirst, m_goToOffset);

    menu->exec(menuPos);
    if (self == nullptr)
        return;
    delete menu;
}

HexClipboardController::~HexClipboardController() {
    if (m_snapshot != nullptr)
        m_snapshot->Abandon();
}

void HexClipboardController::DetachSnapshot() {
    if (m_snapshot != nullptr)
        m_snapshot->Detach();
}

void HexClipboardController::Copy() {
    const HexSelection selection = m_view.CursorState().Selection();
    const uint8_t* const data = m_view.Bytes().Data();
    const uint32_t size = m_view.Bytes().Size();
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
        std::make_unique<HexClipboardSnapshot>(bytes, first, m_view.CurrentLayout().bytesPerRow);
    const QPointer<HexClipboardSnapshot> previous = m_snapshot;
    m_snapshot = snapshot.get();
    if (!platform::SetClipboard(std::move(snapshot)))
        QApplication::beep();
    // Should the clipboard still keep the previous copy somewhere, it must not go on reading
    // bytes that this view no longer watches for it.
    if (previous != nullptr && previous != m_snapshot)
        previous->Detach();
}

void HexClipboardController::CopyAsCArray() {
    const HexSelection selection = m_view.CursorState().Selection();
    const uint8_t* const data = m_view.Bytes().Data();
    const uint32_t size = m_view.Bytes().Size();
    if (selection.IsEmpty() || data == nullptr || size == 0 || selection.first >= size)
        return;
    const uint32_t last = std::min(selection.last, size - 1);
    auto mime = std::make_unique<QMimeData>();
    mime->setText(QString::fromLatin1(
        FormatCArrayText({data + selection.first, size_t{last} - selection.first + 1})));
    if (!platform::SetClipboard(std::move(mime)))
        QApplication::beep();
}

void HexClipboardController::Paste() {
    HexByteModel& model = m_view.Bytes();
    if (m_view.Settings().readOnly || model.Data() == nullptr)
        return;
    // Checked again here: the clipboard may have changed since the menu looked at it.
    const QMimeData* mime = platform::GetClipboardData();
    if (mime == nullptr || !mime->hasFormat(QLatin1String(kBinaryDataFormat)))
        return;
    const QByteArray block = mime->data(QLatin1String(kBinaryDataFormat));
    const std::span<const uint8_t> payload = BinaryDataPayload(
        {reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size())});

    HexCursorController& cursor = m_view.CursorState();
    const HexSelection selection = cursor.Selection();
    const uint32_t target = selection.IsEmpty() ? cursor.Caret().offset : selection.first;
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
    if (!m_view.AnnouncePaste() || model.Data() != boundData || model.Size() != boundSize)
        return;

    // The written bytes are selected first, so that the host, told of the change last, finds the
    // view showing them.
    const uint32_t last = target + count - 1;
    if (cursor.SelectWritten(target, last))
        m_view.MakeVisible(target, last);
    m_view.ShowCaret();
    if (m_snapshot != nullptr && m_snapshot->Borrows({model.Data() + target, count}))
        m_snapshot->Detach();
    model.Write(target, payload.first(count));
}

void HexClipboardController::SelectAll() {
    if (m_view.CursorState().SelectAll())
        m_view.Invalidate();
}

void HexClipboardController::GoToOffset() {
    m_view.AskGoToOffset();
}

} // namespace hexview
