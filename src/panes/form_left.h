// The left pane: loads and releases the document's image, shows its structure tree, and tells the
// right pane which bytes the selected node stands for.
#pragma once

#include "panes/image_loading.h"
#include "platform/window_message.h"
#include "treectrl/tree_ctrl.h"

#include <QPointer>
#include <QWidget>

#include <span>
#include <string>

class CCoffDocument;
class CTreeCtrlView;
class CDropFiles;

class CFormLeft : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeControlId = 103;
    static constexpr uint32_t kTreeBackground = 0xC0C0C0;

    // `document` is the frame's and outlives the pane.
    CFormLeft(CCoffDocument& document, QWidget* parent = nullptr);
    ~CFormLeft() override;

    // The hex pane, which the frame introduces once both panes exist.
    void SetPartner(QWidget* rightPane) { m_pRightPane = rightPane; }

    // Releases the current image, opens `path` and, when it is accepted, has the right pane bind
    // it and shows its tree.
    ImageOpenOutcome LoadImageFromPath(const char* path);
    // Unbinds the hex view, empties the tree and closes the document, in that order.
    void ReleaseImage();

    CTreeCtrlView* TreeView() const { return m_pTree; }
    const CTreeCtrl& Tree() const { return m_tree; }

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static std::span<const MessageMapEntry<CFormLeft>> MessageMap();
    void OnCreate();
    void OnDropFiles(const CDropFiles& drop);
    LRESULT OnOpenPath(WPARAM wParam, LPARAM lParam);
    LRESULT OnImageLoaded(WPARAM wParam, LPARAM lParam);
    LRESULT OnImageClosed(WPARAM wParam, LPARAM lParam);
    LRESULT OnImageChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnTreeSelChanged();
    // Opens `path` in the (released) document and shows it when it is accepted.
    ImageOpenOutcome OpenAndShow(const char* path);
    // Puts the document's structure in the tree, every node collapsed but "COFF".
    void ShowStructure();

    CCoffDocument& m_document;
    QPointer<QWidget> m_pRightPane;
    CTreeCtrl m_tree;
    CTreeCtrlView* m_pTree = nullptr;
};
