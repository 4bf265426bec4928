// Layout: measures the font and the client area and derives every metric that painting,
// scrolling and the caret use (the arithmetic is ComputeHexLayout).
#include "hexview/hex_view_ctrl.h"

#include <QFontMetrics>

void CHexViewCtrl::CalculateLayout() {
    m_bRecalcLayout = false;
    PictureChanged();

    // Cells are drawn without antialiasing, and measured with the same font they are drawn in.
    m_cellFont = m_font.Font();
    m_cellFont.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(m_cellFont.styleStrategy() | QFont::NoAntialias));
    m_glyphs.SetFont(m_cellFont);
    const QFontMetrics metrics(m_cellFont);

    HexLayoutInput in;
    in.charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    in.lineHeight = metrics.height();
    in.clientWidth = viewport()->width();
    in.clientHeight = viewport()->height();
    in.multiLine = IsMultiLine();
    in.autoBytesPerRow = m_bAutoBytesPerRow;
    in.bytesPerRowSetting = m_nBytesPerRowSetting;
    in.addressDigits = m_nAddressDigits;
    in.showAddress = m_bShowAddress;
    in.showText = m_bShowText;
    in.dataSize = m_nDataSize;
    in.topLine = m_layout.topLine;
    in.scrollX = m_layout.scrollX;
    m_layout = ComputeHexLayout(in);

    // Posted on every pass, changed or not; the handler brings the bars in line.
    PostMessage(this, UM_HEXEDIT_SCROLLBARS, 0, 0);
}
