#include "panes/form_left.h"

#include "panes/image_loading.h"
#include "panes/pane_messages.h"
#include "platform/drop_files.h"
#include "platform/tree_view.h"
#include "platform/window_text.h"
#include "structure/coff_document.h"

CFormLeft::CFormLeft(CCoffDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    // Creating the left pane names the main window.
    SetWindowText(window(), QStringLiteral("Tarnwick"));
    OnCreate();
}

CFormLeft::~CFormLeft() {
    // The tree view goes before the tree state it shows; the image stays with the document.
    delete m_pTree;
    m_pTree = nullptr;
    m_tree.SetListener(nullptr);
}

void CFormLeft::OnCreate() {
    m_pTree = new CTreeCtrlView(m_tree, kTreeControlId, this);
    m_pTree->setGeometry(rect());
    m_pTree->SetBkColor(kTreeBackground);
    m_pTree->setAccessibleName(QStringLiteral("Structure"));
    setAcceptDrops(true);
    // The tree view takes drops through its viewport; let them reach the pane.
    m_pTree->setAcceptDrops(false);
    m_pTree->viewport()->setAcceptDrops(false);
}

void CFormLeft::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_pTree != nullptr)
        m_pTree->setGeometry(0, 0, width(), height());
}

bool CFormLeft::event(QEvent* event) {
    if (DispatchMessage<CFormLeft>(this, event, MessageMap()))
        return true;
    return QWidget::event(event);
}

void CFormLeft::ReleaseImage() {
    if (!m_document.HasImage())
        return;
    SendMessage(m_pRightPane, UM_IMAGE_RELEASING);
    m_tree.DeleteAllItems();
    m_document.Close();
}

ImageOpenOutcome CFormLeft::LoadImageFromPath(const char* path) {
    ReleaseImage();
    return OpenAndShow(path);
}

ImageOpenOutcome CFormLeft::OpenAndShow(const char* path) {
    const ImageOpenOutcome outcome = OpenAcceptedImage(m_document, path, this);
    if (!outcome.accepted)
        return outcome;
    // The hex view is bound before the tree is shown.
    SendMessage(m_pRightPane, UM_IMAGE_LOADED);
    ShowStructure();
    return outcome;
}

void CFormLeft::ShowStructure() {
    m_tree.DeleteAllItems();
    m_tree.SetSource(&m_document.Structure());
    m_tree.Expand(m_tree.GetChildItem(TVI_ROOT, 0), TVE_EXPAND);
}

void CFormLeft::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void CFormLeft::dropEvent(QDropEvent* event) {
    const CDropFiles drop = TakeFileDrop(event);
    if (!drop.IsEmpty())
        OnDropFiles(drop);
}

void CFormLeft::OnDropFiles(const CDropFiles& drop) {
    ReleaseImage();
    // Only the first file of a drop is opened; the title names it whatever the outcome.
    const std::string& path = drop.DragQueryFile(0);
    SetTitleForPath(this, path);
    OpenAndShow(path.c_str());
}

LRESULT CFormLeft::OnOpenPath(WPARAM wParam, LPARAM lParam) {
    const auto* path = reinterpret_cast<const char*>(wParam);
    const ImageOpenOutcome outcome = LoadImageFromPath(path == nullptr ? "" : path);
    if (auto* out = reinterpret_cast<ImageOpenOutcome*>(lParam))
        *out = outcome;
    return 1;
}

LRESULT CFormLeft::OnImageLoaded(WPARAM, LPARAM) {
    if (!m_document.IsAccepted())
        return 0;
    ShowStructure();
    return 1;
}

LRESULT CFormLeft::OnImageClosed(WPARAM, LPARAM) {
    ReleaseImage();
    return 1;
}

LRESULT CFormLeft::OnImageChanging(WPARAM, LPARAM) {
    // Rows painted after the paste show the same values as those painted before it.
    return m_document.KeepOpenedBytes() ? 1 : 0;
}

LRESULT CFormLeft::OnNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == static_cast<WPARAM>(kTreeControlId) &&
        static_cast<unsigned>(lParam) == TVN_SELCHANGED)
        OnTreeSelChanged();
    return 0;
}

void CFormLeft::OnTreeSelChanged() {
    if (!m_document.HasImage())
        return;
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == kNoItem)
        return;
    if (auto range = m_document.Structure().RangeForItem(selected))
        SendMessage(m_pRightPane, UM_SHOW_RANGE, range->first, static_cast<LPARAM>(range->count));
}

std::span<const MessageMapEntry<CFormLeft>> CFormLeft::MessageMap() {
    static const MessageMapEntry<CFormLeft> map[] = {
        {UM_OPEN_PATH, &CFormLeft::OnOpenPath},
        {UM_IMAGE_LOADED, &CFormLeft::OnImageLoaded},
        {UM_IMAGE_CLOSED, &CFormLeft::OnImageClosed},
        {UM_IMAGE_CHANGING, &CFormLeft::OnImageChanging},
        {WM_NOTIFY, &CFormLeft::OnNotify},
    };
    return map;
}
