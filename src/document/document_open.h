// Opening a file in the document, with the reason it is not shown carried in the answer.
#pragma once

#include "coff/image.h"

#include <system_error>

namespace document {

class CoffDocument;

// How opening a file went: enough to say why it is not shown.
struct ImageOpenOutcome {
    coff::ImageReadResult read = coff::ImageReadResult::Read;
    std::error_code error; // the system's reason when the file could not be opened or read
    bool accepted = false; // the document holds a COFF object of a known machine, and shows it
};

// Opens `path` in `document` (which frees what it held first).
ImageOpenOutcome OpenDocument(CoffDocument& document, const char* path);

} // namespace document
