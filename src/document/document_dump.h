// The dump of whatever the document shows: an object's tree or a library's, each written by its
// own walk, as `--dump` prints it.
#pragma once

#include "structure/structure_dump.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace document {

class CoffDocument;

// Appends the dump of the tree the document shows to `out`.
void AppendDocumentDump(const CoffDocument& document, structure::DumpColumns columns,
                        std::string& out);
// Writes it to `stream`; the system's reason when the stream fails, empty when all was written.
std::error_code WriteDocumentDump(const CoffDocument& document, structure::DumpColumns columns,
                                  std::FILE* stream);

} // namespace document
