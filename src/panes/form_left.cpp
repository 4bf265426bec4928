#include "panes/form_left.h"

#include "coff/acceptance.h"
#include "coff/image.h"
#include "panes/image_loading.h"
#include "panes/pane_messages.h"
#include "platform/drop_files.h"
#include "platform/tree_view.h"
#include "platform/wait_cursor.h"
#include "platform/window_text.h"

CFormLeft::CFormLeft(QWidget* parent) : QWidget(parent) {
    // Creating the left pane names the main window.
    SetWindowText(window(), QStringLiteral("Tarnwick"));
    OnCreate();
}

CFormLeft::~CFormLeft() {
    // The tree view goes before the tree state it shows; the image stays until released by its
    // owner.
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
    if (g_pImage == nullptr)
        return;
    SendMessage(SiblingPane(this, kRightPaneColumn), UM_IMAGE_RELEASING);
    m_tree.DeleteAllItems();
    m_structure.Close();
    FreeImage();
}

ImageOpenOutcome CFormLeft::LoadImageFromPath(const char* path) {
    ReleaseImage();
    return ReadAndShow(path);
}

ImageOpenOutcome CFormLeft::ReadAndShow(const char* path) {
    const ImageOpenOutcome outcome = ReadAcceptedImage(path, this);
    if (!outcome.accepted)
        return outcome;
    // The hex view is bound before the tree is built.
    SendMessage(SiblingPane(this, kRightPaneColumn), UM_IMAGE_LOADED);
    BuildTree();
    return outcome;
}

void CFormLeft::BuildTree() {
    CWaitCursor wait;
    m_tree.DeleteAllItems();
    m_structure.Open(CurrentImage());
    m_tree.SetSource(&m_structure);
    // "COFF" opens expanded; every other node starts collapsed.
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
    ReadAndShow(path.c_str());
}

LRESULT CFormLeft::OnOpenPath(WPARAM wParam, LPARAM lParam) {
    const auto* path = reinterpret_cast<const char*>(wParam);
    const ImageOpenOutcome outcome = LoadImageFromPath(path == nullptr ? "" : path);
    if (auto* out = reinterpret_cast<ImageOpenOutcome*>(lParam))
        *out = outcome;
    return 1;
}

LRESULT CFormLeft::OnImageLoaded(WPARAM, LPARAM) {
    if (g_pImage == nullptr || !IsAcceptedCoffImage(CurrentImage()))
        return 0;
    BuildTree();
    return 1;
}

LRESULT CFormLeft::OnImageClosed(WPARAM, LPARAM) {
    ReleaseImage();
    return 1;
}

LRESULT CFormLeft::OnImageChanging(WPARAM, LPARAM) {
    // Rows painted after the paste show the same values as those painted before it.
    return m_structure.KeepOpenedBytes() ? 1 : 0;
}

LRESULT CFormLeft::OnNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == static_cast<WPARAM>(kTreeControlId) &&
        static_cast<unsigned>(lParam) == TVN_SELCHANGED)
        OnTreeSelChanged();
    return 0;
}

void CFormLeft::OnTreeSelChanged() {
    if (g_pImage == nullptr)
        return;
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == kNoItem)
        return;
    if (auto range = m_structure.RangeForItem(selected))
        SendMessage(SiblingPane(this, kRightPaneColumn), UM_SHOW_RANGE, range->first,
                    static_cast<LPARAM>(range->count));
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
