// Going to an offset: the dialog that asks for it, and the caret's move there.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_go_to_dialog.h"

#include <QPointer>

namespace hexview {

void CHexViewCtrl::GoToOffset(uint32_t offset) {
    if (offset >= m_model.Size())
        return;
    EnsureLayout();
    m_cursor.JumpTo(offset);
    MakeVisible(offset, offset);
    ShowCaret();
}

void CHexViewCtrl::AskGoToOffset() {
    if (!m_model.HasBytes())
        return;
    // The dialog runs its own event loop, in which the view may go or be given other bytes; so the
    // dialog is watched rather than owned by this frame, and GoToOffset checks the answer against
    // the bytes bound when it comes.
    const QPointer<CHexViewCtrl> self(this);
    const QPointer<GoToOffsetDialog> dialog(
        new GoToOffsetDialog(m_cursor.Caret().offset, m_model.Size(), this));
    const int result = dialog->exec();
    if (self == nullptr || dialog == nullptr)
        return;
    const uint32_t offset = dialog->Offset();
    delete dialog;
    if (result == QDialog::Accepted)
        GoToOffset(offset);
}

} // namespace hexview
