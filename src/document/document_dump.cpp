/*
 * Picks the walk by the kind of the document, library or object, and hands it the caller's columns
 * and sink. A document showing nothing takes the object branch, with a closed structure.
 */
#include "document/document_dump.h"

#include "document/coff_document.h"

using namespace structure;

namespace document {

void AppendDocumentDump(const CoffDocument& document, DumpColumns columns, std::string& out) {
    if (document.IsLibrary())
        AppendStructureDump(document.Library(), columns, out);
    else
        AppendStructureDump(document.ObjectStructure(), columns, out);
}

std::error_code WriteDocumentDump(const CoffDocument& document, DumpColumns columns,
                                  std::FILE* stream) {
    if (document.IsLibrary())
        return WriteStructureDump(document.Library(), columns, stream);
    return WriteStructureDump(document.ObjectStructure(), columns, stream);
}

} // namespace document
