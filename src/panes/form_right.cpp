#include "panes/form_right.h"

#include "document/document_controller.h"
#include "hexview/hex_view_scroll_controller.h"
#include "panes/dropped_file.h"
#include "platform/drop_files.h"

#include <QAction>
#include <QMenu>

using namespace document;
using namespace platform;

namespace panes {

CFormRight::CFormRight(DocumentController& controller, QWidget* parent)
    : hexview::CHexHostView(parent), m_controller(controller) {
    HexView().SetAddressDigits(8);
    HexView().SetShowAddress(true);
    HexView().SetShowText(true);
    HexView().SetBytesPerRow(32, true);
    setAcceptDrops(true);
    connect(&m_controller, &DocumentController::imageReleasing, this,
            [this] { HexView().SetData({}); });
    connect(&m_controller, &DocumentController::imageLoaded, this, &CFormRight::ShowNewImage);
    // The tree keeps showing the image as it was opened: the document must see the bytes before
    // the paste overwrites them.
    connect(&HexView(), &hexview::CHexViewCtrl::AboutToPaste, &m_controller,
            &DocumentController::KeepOpenedBytes);
    // After the binding above, which it follows.
    CreateShowInStructure();
}

void CFormRight::CreateShowInStructure() {
    // A key of the hex view and the panes in it, so that the tree keeps its own keys.
    m_showInStructure = new QAction(QStringLiteral("Show in structure"), this);
    m_showInStructure->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_showInStructure->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // There is a byte to show while an image is bound.
    m_showInStructure->setEnabled(false);
    connect(&m_controller, &DocumentController::imageReleasing, m_showInStructure,
            [this] { m_showInStructure->setEnabled(false); });
    connect(&m_controller, &DocumentController::imageLoaded, m_showInStructure,
            [this] { m_showInStructure->setEnabled(HexView().Model().HasBytes()); });
    connect(m_showInStructure, &QAction::triggered, this, [this] {
        if (HexView().Model().HasBytes())
            emit showInStructureRequested(HexView().Cursor().Caret().offset);
    });
    addAction(m_showInStructure);
}

void CFormRight::PrepareContextMenu(QMenu* menu) {
    menu->addSeparator();
    menu->addAction(m_showInStructure);
}

bool CFormRight::ShowNewImage(std::span<uint8_t> bytes) {
    if (bytes.empty())
        return false;
    hexview::CHexViewCtrl& view = HexView();
    view.SetData(bytes);
    // Binding keeps the scroll position as far as the new bytes reach, which suits bytes replaced
    // in place; a file just opened starts at its beginning, where the caret is.
    view.Scroller().ScrollToLine(0);
    view.Scroller().ScrollToX(0);
    return true;
}

void CFormRight::ShowRange(const common::ByteRange& range) {
    HexView().SetHighlight(range, true);
}

void CFormRight::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void CFormRight::dropEvent(QDropEvent* event) {
    OpenDroppedFile(event, m_controller);
}

} // namespace panes
