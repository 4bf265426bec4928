// The structure tree as text: one node per line in display order, two spaces per depth level,
// control bytes and the backslash escaped as \xNN; optionally each node's framed range and what
// its value means.
#pragma once

#include <cstdio>
#include <string>
#include <system_error>

namespace structure {

class CoffStructure;
class LibraryStructure;

// What each line holds after the label. With `ranges`, nodes whose selection frames bytes get a
// tab and "@0x<first>+0x<count>"; with `explain`, nodes whose value means something get a last
// tab and "# <meaning>", escaped as labels are.
struct DumpColumns {
    bool ranges = false;
    bool explain = false;
};

// Appends the dump of the tree `structure` shows to `out`.
void AppendStructureDump(const CoffStructure& structure, DumpColumns columns, std::string& out);

// Writes the dump to `stream` in large blocks, as it is worked out; the system's reason when the
// stream fails, empty when all was written.
std::error_code WriteStructureDump(const CoffStructure& structure, DumpColumns columns,
                                   std::FILE* stream);

// The same for a library: its own nodes and, below each object member, the object's dump with its
// ranges moved to where the member lies in the library.
void AppendStructureDump(const LibraryStructure& library, DumpColumns columns, std::string& out);
std::error_code WriteStructureDump(const LibraryStructure& library, DumpColumns columns,
                                   std::FILE* stream);

} // namespace structure
