// The right pane: the hex view of the whole image, framing the range of the selected tree node.
#pragma once

#include "hexview/hex_host_view.h"
#include "platform/window_message.h"

#include <QPointer>

#include <span>

class CCoffDocument;
class CDropFiles;

class CFormRight : public CHexHostView {
    Q_OBJECT
public:
    // `document` is the frame's and outlives the pane.
    CFormRight(CCoffDocument& document, QWidget* parent = nullptr);

    // The tree pane, which the frame introduces once both panes exist.
    void SetPartner(QWidget* leftPane) { m_pLeftPane = leftPane; }

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static std::span<const MessageMapEntry<CFormRight>> MessageMap();
    void OnDropFiles(const CDropFiles& drop);
    LRESULT OnImageLoaded(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnImageReleasing(WPARAM wParam, LPARAM lParam);
    void BindDocument();

    CCoffDocument& m_document;
    QPointer<QWidget> m_pLeftPane;
};
