// The left pane: owns loading and releasing the image, shows its structure tree, and tells the
// right pane which bytes the selected node stands for.
#pragma once

#include "panes/image_loading.h"
#include "platform/window_message.h"
#include "structure/coff_structure.h"
#include "treectrl/tree_ctrl.h"

#include <QWidget>

#include <span>
#include <string>

class CTreeCtrlView;
class CDropFiles;

class CFormLeft : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeControlId = 103;
    static constexpr uint32_t kTreeBackground = 0xC0C0C0;

    explicit CFormLeft(QWidget* parent = nullptr);
    ~CFormLeft() override;

    // Releases the current image, reads `path` and, when it is accepted, has the right pane bind
    // it and builds the tree.
    ImageOpenOutcome LoadImageFromPath(const char* path);
    // Unbinds the hex view, empties the tree and frees the image, in that order.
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
    // Reads `path` into the (released) image and shows it when it is accepted.
    ImageOpenOutcome ReadAndShow(const char* path);
    void BuildTree();

    CTreeCtrl m_tree;
    CCoffStructure m_structure;
    CTreeCtrlView* m_pTree = nullptr;
};
