// The right pane: the hex view of the whole image, framing the range of the selected tree node.
#pragma once

#include "hexview/hex_host_view.h"
#include "platform/window_message.h"

#include <span>

class CDropFiles;

class CFormRight : public CHexHostView {
    Q_OBJECT
public:
    explicit CFormRight(QWidget* parent = nullptr);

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
    // Notifications from the hex view control.
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
};
