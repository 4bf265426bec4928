#include "hexview/hex_host_view.h"

#include <QVBoxLayout>

namespace hexview {

// The view the host shows: its context menu hook calls the host's.
class CHexHostView::HostedHexView : public CHexViewCtrl {
public:
    explicit HostedHexView(CHexHostView& host) : CHexViewCtrl(&host, ES_MULTILINE), m_host(host) {}

protected:
    void PrepareContextMenu(QMenu* menu) override { m_host.PrepareContextMenu(menu); }

private:
    CHexHostView& m_host;
};

CHexHostView::CHexHostView(QWidget* parent) : QWidget(parent), m_hexEdit(new HostedHexView(*this)) {
    // The host's size is the view's, however small the user makes it: the view's own size hints
    // (room for its scroll bars) must not hold the host open.
    m_hexEdit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_hexEdit);
}

void CHexHostView::PrepareContextMenu(QMenu*) {}

} // namespace hexview
