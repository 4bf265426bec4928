#include "panes/form_right.h"

#include "panes/image_loading.h"
#include "panes/pane_messages.h"
#include "platform/drop_files.h"
#include "structure/coff_document.h"

CFormRight::CFormRight(CCoffDocument& document, QWidget* parent)
    : CHexHostView(parent), m_document(document) {
    HexView().SetAddressDigits(8, false);
    HexView().SetShowAddress(true, false);
    HexView().SetShowText(true, false);
    HexView().SetBytesPerRow(32, true, false);
    setAcceptDrops(true);
    // The tree keeps showing the image as it was opened; the left pane must see the bytes before
    // the paste overwrites them.
    connect(&HexView(), &CHexViewCtrl::AboutToPaste, this,
            [this] { SendMessage(m_pLeftPane, UM_IMAGE_CHANGING); });
}

bool CFormRight::event(QEvent* event) {
    if (DispatchMessage<CFormRight>(this, event, MessageMap()))
        return true;
    return CHexHostView::event(event);
}

std::span<const MessageMapEntry<CFormRight>> CFormRight::MessageMap() {
    static const MessageMapEntry<CFormRight> map[] = {
        {UM_IMAGE_LOADED, &CFormRight::OnImageLoaded},
        {UM_SHOW_RANGE, &CFormRight::OnShowRange},
        {UM_IMAGE_RELEASING, &CFormRight::OnImageReleasing},
    };
    return map;
}

LRESULT CFormRight::OnImageLoaded(WPARAM, LPARAM) {
    if (!m_document.IsAccepted())
        return 0;
    BindDocument();
    return 1;
}

void CFormRight::BindDocument() {
    HexView().SetData(m_document.WritableBytes(), m_document.Size(), true);
}

LRESULT CFormRight::OnShowRange(WPARAM wParam, LPARAM lParam) {
    const auto first = static_cast<uint32_t>(wParam);
    const auto count = static_cast<uint32_t>(lParam);
    HexView().SetHighlight(first, first + count - 1, true, true);
    return 1;
}

LRESULT CFormRight::OnImageReleasing(WPARAM, LPARAM) {
    HexView().SetData(nullptr, 0, true);
    return 1;
}

void CFormRight::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void CFormRight::dropEvent(QDropEvent* event) {
    const CDropFiles drop = TakeFileDrop(event);
    if (!drop.IsEmpty())
        OnDropFiles(drop);
}

void CFormRight::OnDropFiles(const CDropFiles& drop) {
    // The left pane releases the image; it unbinds this pane's view before the bytes go.
    SendMessage(m_pLeftPane, UM_IMAGE_CLOSED);
    const std::string& path = drop.DragQueryFile(0);
    SetTitleForPath(this, path);
    if (!OpenAcceptedImage(m_document, path.c_str(), this).accepted)
        return;
    // Here the tree is shown before the hex view is bound.
    SendMessage(m_pLeftPane, UM_IMAGE_LOADED);
    BindDocument();
}
