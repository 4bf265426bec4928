// Clipboard and context menu: copy puts the selection on the clipboard as raw bytes
// ("BinaryData") and as hex text in one change; paste writes "BinaryData" bytes over the bound
// buffer in place, never past its end, and the host hears of it before and after; the context
// menu offers both, and the edit commands run through one dispatch.
#pragma once

#include <QPoint>

#include <optional>

class CHexViewCtrl;

class CHexClipboardController {
public:
    explicit CHexClipboardController(CHexViewCtrl& view) : m_view(view) {}

    void Copy();
    void Paste();
    // Every byte; the caret and the anchor stay and the view does not move.
    void SelectAll();
    // Runs the edit command `id` (ID_EDIT_...); false for a command the view does not know.
    bool RunCommand(unsigned id);
    // Shows the context menu and runs the command chosen from it. `screenPoint` is where the user
    // clicked; none when the menu was asked for from the keyboard.
    void ContextMenu(std::optional<QPoint> screenPoint);

private:
    CHexViewCtrl& m_view;
};
