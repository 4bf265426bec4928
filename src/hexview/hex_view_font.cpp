// Font messages. The control draws every cell in one font and lays the columns out from the width
// of "0", so it takes only fixed-pitch fonts, and it keeps a copy of its own: the sender may free
// its font as soon as the message returns.
#include "hexview/hex_view_ctrl.h"

namespace {

// The control's own font made from `description`; none when there is nothing to make it from. A
// description without a face would come out in the application's default face, which is
// proportional.
CFontHandle CreateFontIndirect(const CFontDescription& description) {
    if (description.family.isEmpty())
        return {};
    return CFontHandle::FromDescription(description);
}

} // namespace

LRESULT CHexViewCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    const auto* pFont = reinterpret_cast<const CFontHandle*>(wParam);
    if (pFont != nullptr && !pFont->IsNull()) {
        const CFontDescription description = pFont->Description();
        if (description.fixedPitch) {
            m_font = CFontHandle();
            m_font = CreateFontIndirect(description);
        }
    }
    if (m_font.IsNull())
        m_font = CFontHandle::Stock(SYSTEM_FIXED_FONT);
    ScheduleLayout();
    // The caret's size and place come from the font: a caret on screen is moved to the new cells
    // now rather than at its next move.
    if (HasFocus())
        ShowCaret();
    if (lParam != 0)
        Invalidate();
    return 0;
}

LRESULT CHexViewCtrl::OnGetFont(WPARAM, LPARAM) {
    return m_font.IsNull() ? 0 : reinterpret_cast<LRESULT>(&m_font);
}
