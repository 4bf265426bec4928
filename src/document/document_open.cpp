#include "document/document_open.h"

#include "structure/coff_document.h"

ImageOpenOutcome OpenDocument(CCoffDocument& document, const char* path) {
    const ImageReadOutcome read = document.Open(path);
    ImageOpenOutcome outcome;
    outcome.read = read.result;
    outcome.error = read.error;
    outcome.accepted = document.IsAccepted();
    return outcome;
}
