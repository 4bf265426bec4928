// The layout pass and the paint event: the widget measures its font and client area (the
// arithmetic is ComputeHexLayout), and paints by handing a snapshot of what it shows to the
// painter.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_painter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

void CHexViewCtrl::CalculateLayout() {
    m_bRecalcLayout = false;
    PictureChanged();

    // Cells are drawn without antialiasing, and measured with the same font they are drawn in.
    QFont cellFont = m_font.Font();
    cellFont.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(cellFont.styleStrategy() | QFont::NoAntialias));
    m_glyphs.SetFont(cellFont);
    const QFontMetrics metrics(cellFont);

    HexLayoutInput in;
    in.charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    in.lineHeight = metrics.height();
    in.clientWidth = viewport()->width();
    in.clientHeight = viewport()->height();
    in.multiLine = IsMultiLine();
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
    QMetaObject::invokeMethod(this, &CHexViewCtrl::UpdateScrollBars, Qt::QueuedConnection);
}

void CHexViewCtrl::paintEvent(QPaintEvent* event) {
    EnsureLayout();
    QPainter painter(viewport());
    if (!painter.isActive())
        return;
    // The image has the resolution of what is painted on: the screen's pixel ratio, which follows
    // the window from screen to screen, or that of whatever the view is rendered into. Every
    // figure of the layout stays in logical pixels.
    const qreal dpr = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    // A paint of part of the area (a caret blink) reuses the last image unless the state changed
    // since; a paint of all of it draws the bytes afresh, which their owner may have changed
    // behind the control's back.
    const QRect rcUpdate = event->rect();
    if (m_bClientImageStale || m_imgClient.devicePixelRatio() != dpr ||
        m_imgClient.size() != HexImageDeviceSize(viewport()->size(), dpr) ||
        rcUpdate == viewport()->rect()) {
        RenderClientImage(dpr);
        m_bClientImageStale = false;
    }
    if (m_imgClient.isNull())
        return;
    const QRect caret = m_pCaret->Rect();
    PresentClientImage(painter, m_imgClient, rcUpdate, m_pCaret->IsDrawn() ? &caret : nullptr);
}

void CHexViewCtrl::RenderClientImage(qreal dpr) {
    const QSize client = viewport()->size();
    const QSize device = HexImageDeviceSize(client, dpr);
    if (m_imgClient.size() != device)
        m_imgClient = device.isEmpty() ? QImage() : QImage(device, QImage::Format_RGB32);
    if (m_imgClient.isNull())
        return;
    m_imgClient.setDevicePixelRatio(dpr);

    const HexPaintState state{
        m_layout,        m_settings,           m_model.Data(), m_model.Size(), m_nHighlightStart,
        m_nHighlightEnd, m_cursor.Selection(), hasFocus(),     IsMultiLine(),  client};
    QPainter dc(&m_imgClient);
    CHexViewPainter(m_colours, m_glyphs, state).Paint(dc);
}
