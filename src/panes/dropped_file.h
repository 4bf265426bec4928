// What a drop on either pane does: the first local file of the drop is opened.
#pragma once

class QDropEvent;

namespace document {
class DocumentController;
} // namespace document

namespace panes {

// Opens the first local file of the drop; the others are ignored, and a drop without any local
// file changes nothing.
void OpenDroppedFile(QDropEvent* event, document::DocumentController& controller);

} // namespace panes
