// The layout pass: the widget measures its font and client area, and ComputeHexLayout does the
// arithmetic.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_scroll_controller.h"

#include <QFontMetrics>

namespace hexview {

void CHexViewCtrl::ScheduleLayout() {
    m_recalcLayout = true;
    Invalidate();
}

void CHexViewCtrl::EnsureLayout() {
    // The hit test divides by the cell size, which only a layout pass sets.
    if (!m_recalcLayout)
        return;
    m_recalcLayout = false;
    m_image.MarkStale();

    // Cells are drawn without antialiasing, and measured with the same font they are drawn in.
    const QFont cellFont = HexCellFont(m_settings.font);
    m_image.SetCellFont(cellFont);
    const QFontMetrics metrics(cellFont);

    HexLayoutInput in;
    in.charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    in.lineHeight = metrics.height();
    in.clientWidth = viewport()->width();
    in.clientHeight = viewport()->height();
    in.multiLine = m_settings.multiLine;
    in.autoBytesPerRow = m_settings.autoBytesPerRow;
    in.bytesPerRowSetting = m_settings.bytesPerRow;
    in.addressDigits = m_settings.addressDigits;
    in.showAddress = m_settings.showAddress;
    in.showText = m_settings.showText;
    in.dataSize = m_model.Size();
    in.topLine = m_layout.topLine;
    in.scrollX = m_layout.scrollX;
    m_layout = ComputeHexLayout(in);

    // Queued on every pass, changed or not: showing a bar resizes the client area and runs a
    // pass again, which must not happen inside this one.
    QMetaObject::invokeMethod(m_scroller.get(), &HexScrollController::UpdateScrollBars,
                              Qt::QueuedConnection);
}

} // namespace hexview
