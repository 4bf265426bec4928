#include "document/document_open.h"

#include "structure/coff_document.h"

#include <cerrno>

ImageOpenOutcome OpenDocument(CCoffDocument& document, const char* path) {
    ImageOpenOutcome outcome;
    errno = 0;
    outcome.read = document.Open(path);
    // The read reports the system's reason only through errno; it is taken here, straight after
    // the call that set it, so that nobody further up depends on what ran in between.
    if (outcome.read == ImageReadResult::CannotOpen && errno != 0)
        outcome.error = std::error_code(errno, std::generic_category());
    outcome.accepted = document.IsAccepted();
    return outcome;
}
