/*
 * Takes the file list out of the drop event and, unless it is empty, opens its entry 0.
 */
#include "panes/dropped_file.h"

#include "document/document_controller.h"
#include "platform/drop_files.h"

using namespace document;
using namespace platform;

namespace panes {

void OpenDroppedFile(QDropEvent* event, DocumentController& controller) {
    const DropFiles drop = TakeFileDrop(event);
    if (!drop.IsEmpty())
        controller.Open(drop.DragQueryFile(0));
}

} // namespace panes
