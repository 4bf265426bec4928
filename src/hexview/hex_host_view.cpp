#include "hexview/hex_host_view.h"

#include "platform/window_class.h"

#include <QResizeEvent>

namespace {

// A visible multi-line child.
constexpr uint32_t kHexViewStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE;

} // namespace

CHexHostView::CHexHostView(QWidget* parent)
    : QWidget(parent), m_wndHexEdit(new CHexViewCtrl(this)) {
    // The object is this view's; only its window is made by class.
    if (!m_wndHexEdit->Create(QString(), kHexViewStyle, rect(), this, kHexControlId))
        throw CResourceException("the hex view's window could not be made");
}

void CHexHostView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_wndHexEdit->setGeometry(0, 0, width(), height());
}
