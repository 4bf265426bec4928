// The font. The control draws every cell in one font and lays the columns out from the width of
// "0", so it takes only fonts whose glyphs share one advance; the font database's pitch flag is
// no help there (see platform/fixed_pitch_font.h), so the glyphs decide.
#include "hexview/hex_view_ctrl.h"

#include "platform/fixed_pitch_font.h"

namespace hexview {

void CHexViewCtrl::SetFont(const QFont& font) {
    if (platform::HasUniformAdvances(font))
        m_settings.font = font;
    ScheduleLayout();
    // The caret's size and place come from the font: a caret on screen is moved to the new cells
    // now rather than at its next move.
    if (hasFocus())
        ShowCaret();
}

} // namespace hexview
