#include "panes/form_right.h"

#include "coff/acceptance.h"
#include "coff/image.h"
#include "panes/image_loading.h"
#include "panes/pane_messages.h"
#include "platform/command_ids.h"
#include "platform/drop_files.h"

CFormRight::CFormRight(QWidget* parent) : CHexHostView(parent) {
    m_wndHexEdit->SetAddressDigits(8, false);
    m_wndHexEdit->SetShowAddress(true, false);
    m_wndHexEdit->SetShowText(true, false);
    m_wndHexEdit->SetBytesPerRow(32, true, false);
    setAcceptDrops(true);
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
        {WM_COMMAND, &CFormRight::OnCommand},
    };
    return map;
}

LRESULT CFormRight::OnImageLoaded(WPARAM, LPARAM) {
    if (g_pImage == nullptr || !IsAcceptedCoffImage(CurrentImage()))
        return 0;
    m_wndHexEdit->SetData(g_pImage, g_nImageSize, true);
    return 1;
}

LRESULT CFormRight::OnShowRange(WPARAM wParam, LPARAM lParam) {
    const auto first = static_cast<uint32_t>(wParam);
    const auto count = static_cast<uint32_t>(lParam);
    m_wndHexEdit->SetHighlight(first, first + count - 1, true, true);
    return 1;
}

LRESULT CFormRight::OnImageReleasing(WPARAM, LPARAM) {
    m_wndHexEdit->SetData(nullptr, 0, true);
    return 1;
}

LRESULT CFormRight::OnCommand(WPARAM wParam, LPARAM) {
    // The tree keeps showing the image as it was opened; the left pane must see the bytes before
    // the paste overwrites them.
    if (LOWORD(wParam) == kHexControlId && HIWORD(wParam) == EN_BEFORE_PASTE)
        SendMessage(SiblingPane(this, kLeftPaneColumn), UM_IMAGE_CHANGING);
    return 0;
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
    QWidget* left = SiblingPane(this, kLeftPaneColumn);
    // The left pane owns the image; it unbinds this pane's view before freeing the buffer.
    SendMessage(left, UM_IMAGE_CLOSED);
    const std::string& path = drop.DragQueryFile(0);
    SetTitleForPath(this, path);
    if (!ReadAcceptedImage(path.c_str(), this).accepted)
        return;
    // Here the tree is built before the hex view is bound.
    SendMessage(left, UM_IMAGE_LOADED);
    m_wndHexEdit->SetData(g_pImage, g_nImageSize, true);
}
