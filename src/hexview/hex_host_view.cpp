#include "hexview/hex_host_view.h"

#include <QResizeEvent>

namespace hexview {

CHexHostView::CHexHostView(QWidget* parent)
    : QWidget(parent), m_wndHexEdit(new CHexViewCtrl(this, ES_MULTILINE)) {}

void CHexHostView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_wndHexEdit->setGeometry(0, 0, width(), height());
}

} // namespace hexview
