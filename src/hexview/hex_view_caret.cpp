// The caret and what is in view: placing the caret over its digit, and bringing a range into view.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_scroll_controller.h"

namespace hexview {

void CHexViewCtrl::MakeVisible(uint32_t start, uint32_t end) {
    m_scroller->ScrollIntoView(start, end);
    Invalidate();
}

void CHexViewCtrl::PlaceCaret(uint32_t offset, bool highNibble) {
    m_cursor.PlaceCaret(CaretStop{offset, highNibble});
    ShowCaret();
}

void CHexViewCtrl::ShowCaret() {
    if (!m_model.HasBytes())
        return;
    EnsureLayout();
    if (!hasFocus()) {
        m_caret->Destroy();
        return;
    }
    const CaretStop stop = m_cursor.Caret();
    const auto box = ComputeCaretBox(m_layout, stop.offset, stop.highNibble);
    if (!box) {
        m_caret->Destroy();
        return;
    }
    // The caret is made again only when its size changes.
    m_caret->SetShape(box->width, box->height);
    m_caret->SetPos(QPoint(box->x, box->y));
    m_caret->Show();
}

} // namespace hexview
