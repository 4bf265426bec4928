/*
 * Wraps each change of the held image in signals. Open and Close both go through Release, which
 * has listeners drop the bytes before they are freed, and only then is the next file read.
 */
#include "document/document_controller.h"

#include "platform/wait_cursor.h"

using namespace coff;
using namespace platform;

namespace document {

DocumentController::DocumentController(QObject* parent) : QObject(parent) {}

DocumentController::~DocumentController() = default;

ImageOpenOutcome DocumentController::Open(const std::string& path) {
    emit fileOpening(path);
    // Released here rather than left to CoffDocument::Open, which would free the old image without
    // a signal.
    Release();
    ImageOpenOutcome outcome;
    {
        // A big object takes a while to read and to lay out.
        CWaitCursor wait;
        outcome = OpenDocument(m_document, path.c_str());
    }
    if (outcome.read == ImageReadResult::OutOfMemory)
        emit outOfMemory();
    if (outcome.accepted) {
        emit imageLoaded(std::span<uint8_t>(m_document.WritableBytes(), m_document.Size()));
        emit structureOpened(m_document.Structure());
    }
    return outcome;
}

void DocumentController::Close() {
    Release();
}

void DocumentController::Release() {
    if (!m_document.HasImage())
        return;
    emit imageReleasing();
    m_document.Close();
}

bool DocumentController::KeepOpenedBytes() {
    return m_document.KeepOpenedBytes();
}

} // namespace document
