// The caret and what is in view: placing the caret over its digit, and bringing a range into view.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_scroll_controller.h"

namespace hexview {

void CHexViewCtrl::MakeVisible(uint32_t nStart, uint32_t nEnd) {
    m_pScroller->ScrollIntoView(nStart, nEnd);
    Invalidate();
}

void CHexViewCtrl::PlaceCaret(uint32_t nOffset, bool bHighNibble) {
    m_cursor.PlaceCaret(CaretStop{nOffset, bHighNibble});
    ShowCaret();
}

void CHexViewCtrl::ShowCaret() {
    if (!m_model.HasBytes())
        return;
    EnsureLayout();
    if (!hasFocus()) {
        m_pCaret->Destroy();
        return;
    }
    const CaretStop stop = m_cursor.Caret();
    const auto box = ComputeCaretBox(m_layout, stop.offset, stop.highNibble);
    if (!box) {
        m_pCaret->Destroy();
        return;
    }
    // The caret is made again only when its size changes.
    m_pCaret->SetShape(box->width, box->height);
    m_pCaret->SetPos(QPoint(box->x, box->y));
    m_pCaret->Show();
}

} // namespace hexview
