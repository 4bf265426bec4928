// Clipboard and context menu: copy puts the selection on the clipboard as raw bytes
// ("BinaryData") and as hex text in one change, each form made when it is asked for; paste writes
// "BinaryData" bytes over the bound buffer in place, never past its end, and the host hears of it
// before and after; the context menu offers both, a copy as a C array and going to an offset, and
// the edit commands run through one dispatch.
#pragma once

#include "hexview/hex_clipboard_snapshot.h"

#include <QPoint>
#include <QPointer>

#include <optional>

namespace hexview {

class CHexViewCtrl;

class CHexClipboardController {
public:
    explicit CHexClipboardController(CHexViewCtrl& view) : m_view(view) {}
    // The view's owner may free the bytes as soon as the view is gone, or may have done so.
    ~CHexClipboardController();
    CHexClipboardController(const CHexClipboardController&) = delete;
    CHexClipboardController& operator=(const CHexClipboardController&) = delete;

    void Copy();
    // The selection as a C array's initializer (FormatCArrayText), as plain text; nothing without
    // a selection. The "BinaryData" copy on the clipboard, if any, gives way to it.
    void CopyAsCArray();
    void Paste();
    // Every byte; the caret and the anchor stay and the view does not move.
    void SelectAll();
    // Runs the edit command `id` (ID_EDIT_...); false for a command the view does not know.
    bool RunCommand(unsigned id);
    // Shows the context menu and runs the command chosen from it. `screenPoint` is where the user
    // clicked; none when the menu was asked for from the keyboard.
    void ContextMenu(std::optional<QPoint> screenPoint);

    // Gives the last copy its own bytes, for the view is about to let go of the bound ones.
    void DetachSnapshot();

private:
    CHexViewCtrl& m_view;
    // The last copy, while the clipboard still holds it (the clipboard deletes it when it takes
    // other data); it reads the bound bytes in place until it is detached.
    QPointer<CHexClipboardSnapshot> m_pSnapshot;
};

} // namespace hexview
