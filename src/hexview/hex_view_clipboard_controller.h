// Clipboard and context menu: copy puts the selection on the clipboard as raw bytes
// ("BinaryData") and as hex text in one change, each form made when it is asked for; paste writes
// "BinaryData" bytes over the bound buffer in place, never past its end, and the host hears of it
// before and after; the context menu offers both, a copy as a C array and going to an offset,
// each an action whose triggered signal runs its slot here.
#pragma once

#include "hexview/hex_clipboard_snapshot.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class QAction;

namespace hexview {

class HexControllerView;

class HexClipboardController : public QObject {
    Q_OBJECT
public:
    // Makes the menu's actions, children of the view's widget, bound to the slots below.
    explicit HexClipboardController(HexControllerView& view);
    // The view's owner may free the bytes as soon as the view is gone, or may have done so.
    ~HexClipboardController() override;

    // Shows the context menu; the item chosen from it runs through its action. `screenPoint` is
    // where the user clicked; none when the menu was asked for from the keyboard.
    void ContextMenu(std::optional<QPoint> screenPoint);

    // The context menu's items, in the menu's order; each is enabled for what the view holds when
    // the menu opens.
    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }
    QAction* CopyAsCArrayAction() const { return m_copyAsCArray; }
    QAction* GoToOffsetAction() const { return m_goToOffset; }

    // Gives the last copy its own bytes, for the view is about to let go of the bound ones.
    void DetachSnapshot();

public slots:
    void Copy();
    // The selection as a C array's initializer (FormatCArrayText), as plain text; nothing without
    // a selection. The "BinaryData" copy on the clipboard, if any, gives way to it.
    void CopyAsCArray();
    void Paste();
    // Every byte; the caret and the anchor stay and the view does not move.
    void SelectAll();
    // Asks for an offset and puts the caret there.
    void GoToOffset();

private:
    HexControllerView& m_view;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_copyAsCArray;
    QAction* m_goToOffset;
    // The last copy, while the clipboard still holds it (the clipboard deletes it when it takes
    // other data); it reads the bound bytes in place until it is detached.
    QPointer<HexClipboardSnapshot> m_snapshot;
};

} // namespace hexview
