/*
 * Joins the read result, the system's error and the acceptance into one answer, since a file can
 * be read and still not accepted.
 */
#include "document/document_open.h"

#include "document/coff_document.h"

using namespace coff;

namespace document {

ImageOpenOutcome OpenDocument(CoffDocument& document, const char* path) {
    const ImageReadOutcome read = document.Open(path);
    ImageOpenOutcome outcome;
    outcome.read = read.result;
    outcome.error = read.error;
    outcome.accepted = document.IsAccepted();
    return outcome;
}

} // namespace document
