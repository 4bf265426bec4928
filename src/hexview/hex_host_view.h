// A view that owns one hex view control, which always covers it whole.
#pragma once

#include "hexview/hex_view_ctrl.h"

#include <QWidget>

namespace hexview {

class CHexHostView : public QWidget {
    Q_OBJECT
public:
    explicit CHexHostView(QWidget* parent = nullptr);

    CHexViewCtrl& HexView() { return *m_hexEdit; }

protected:
    // The hex view's PrepareContextMenu hook, handed to its host: receives the view's context
    // menu before it is shown. Does nothing here.
    virtual void PrepareContextMenu(QMenu* menu);

private:
    class HostedHexView;

    // Owned through Qt's parent: a child widget of this view, destroyed with it. It never frees
    // the image it shows.
    CHexViewCtrl* m_hexEdit;
};

} // namespace hexview
