#include "hexview/hex_view_client_image.h"

#include <QPaintEngine>
#include <QPainter>

namespace hexview {

QFont HexCellFont(const QFont& font) {
    QFont cellFont = font;
    cellFont.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(cellFont.styleStrategy() | QFont::NoAntialias));
    return cellFont;
}

void HexClientImage::Paint(QPainter& painter, const QRect& update, const HexPaintState& state,
                           const QRect* caret) {
    // The image has the resolution of what is painted on: the screen's pixel ratio, which follows
    // the window from screen to screen, or that of whatever the view is rendered into. Every
    // figure of the layout stays in logical pixels.
    const qreal dpr = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    if (m_stale || m_image.devicePixelRatio() != dpr ||
        m_image.size() != HexImageDeviceSize(state.client, dpr) ||
        update == QRect(QPoint(0, 0), state.client)) {
        Render(state, dpr);
        m_stale = false;
    }
    if (m_image.isNull())
        return;
    PresentClientImage(painter, m_image, update, caret);
}

void HexClientImage::Render(const HexPaintState& state, qreal dpr) {
    const QSize device = HexImageDeviceSize(state.client, dpr);
    if (m_image.size() != device)
        m_image = device.isEmpty() ? QImage() : QImage(device, QImage::Format_RGB32);
    if (m_image.isNull())
        return;
    m_image.setDevicePixelRatio(dpr);
    QPainter painter(&m_image);
    HexViewPainter(m_colours, m_glyphs, state).Paint(painter);
}

} // namespace hexview
