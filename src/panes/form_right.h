// The right pane: the hex view of the whole image, framing the range of the selected tree node.
// It follows the document controller: the view lets go of the bytes before the image goes and
// binds each newly opened image, and a paste keeps the bytes the tree was opened with.
#pragma once

#include "common/byte_range.h"
#include "hexview/hex_host_view.h"

#include <cstdint>
#include <span>

class QAction;

namespace document {
class DocumentController;
} // namespace document

namespace panes {

class CFormRight : public hexview::CHexHostView {
    Q_OBJECT
public:
    // `controller` is the frame's and outlives the pane.
    CFormRight(document::DocumentController& controller, QWidget* parent = nullptr);

    // Binds the hex view to `bytes`, an image just opened, and shows them from the first byte.
    // False, and nothing changed, when there are none.
    bool ShowNewImage(std::span<uint8_t> bytes);
    // Frames the range and brings it into view; its last byte is worked out in 32-bit
    // arithmetic, so a count of 0 frames up to the byte before its first.
    void ShowRange(const common::ByteRange& range);

    // Ctrl+T in the hex view, and its context menu's "Show in structure".
    QAction* ShowInStructureAction() const { return m_showInStructure; }

signals:
    // The user asked which node holds the byte at `offset`, the caret's.
    void showInStructureRequested(uint32_t offset);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void PrepareContextMenu(QMenu* menu) override;

private:
    void CreateShowInStructure();

    document::DocumentController& m_controller;
    QAction* m_showInStructure = nullptr;
};

} // namespace panes
