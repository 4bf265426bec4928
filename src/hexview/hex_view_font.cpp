// The font. The control draws every cell in one font and lays the columns out from the width of
// "0", so it takes only fixed-pitch fonts, and it keeps a copy of its own: the caller may let its
// font go as soon as the call returns.
#include "hexview/hex_view_ctrl.h"

namespace hexview {

void CHexViewCtrl::SetFont(const platform::CFontHandle& font, bool bRepaint) {
    // A description without a face would come out in the application's default face, which is
    // proportional.
    if (!font.IsNull()) {
        const platform::CFontDescription description = font.Description();
        if (description.fixedPitch)
            m_settings.font = description.family.isEmpty()
                                  ? platform::CFontHandle()
                                  : platform::CFontHandle::FromDescription(description);
    }
    if (m_settings.font.IsNull())
        m_settings.font = platform::CFontHandle::Stock(platform::SYSTEM_FIXED_FONT);
    ScheduleLayout(bRepaint);
    // The caret's size and place come from the font: a caret on screen is moved to the new cells
    // now rather than at its next move.
    if (hasFocus())
        ShowCaret();
}

} // namespace hexview
