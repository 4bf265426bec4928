#include "hexview/hex_host_view.h"

#include <QResizeEvent>

namespace hexview {

// The view the host shows: its context menu hook calls the host's.
class CHexHostView::CHostedHexView : public CHexViewCtrl {
public:
    explicit CHostedHexView(CHexHostView& host) : CHexViewCtrl(&host, ES_MULTILINE), m_host(host) {}

protected:
    void PrepareContextMenu(QMenu* menu) override { m_host.PrepareContextMenu(menu); }

private:
    CHexHostView& m_host;
};

CHexHostView::CHexHostView(QWidget* parent)
    : QWidget(parent), m_wndHexEdit(new CHostedHexView(*this)) {}

void CHexHostView::PrepareContextMenu(QMenu*) {}

void CHexHostView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_wndHexEdit->setGeometry(0, 0, width(), height());
}

} // namespace hexview
