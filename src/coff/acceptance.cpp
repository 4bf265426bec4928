#include "coff/acceptance.h"

#include "coff/image.h"
#include "coff/names.h"
#include "coff/records.h"
#include "coff/tables.h"

#include <cstddef>

namespace coff {

namespace {

// Whether the symbol table pointer of the header, where the header has one, lies within the
// image. Bytes 8-11 are PointerToSymbolTable only in a file header: an anonymous header holds
// its TimeDateStamp there, which a linker-compatible writer sets to a real stamp far past the end
// of any file. A big object keeps its pointer further on (a header cut before it has none to
// test); import members and the other anonymous kinds have no symbol table at all.
bool SymbolTablePointerFits(ImageView image) {
    uint32_t pointer = 0;
    switch (HeaderKindOf(image)) {
    case HeaderKind::Ordinary:
        image.ReadU32(offsetof(coff::FileHeader, PointerToSymbolTable), pointer);
        break;
    case HeaderKind::BigObject:
        image.ReadU32(offsetof(coff::BigObjectHeader, PointerToSymbolTable), pointer);
        break;
    case HeaderKind::ImportMember:
    case HeaderKind::OtherAnonymous:
        break;
    }
    return pointer <= image.size;
}

} // namespace

bool IsAcceptedCoffImage(ImageView image) {
    const uint8_t* header = image.Bytes(0, coff::kFileHeaderSize);
    if (header == nullptr || !SymbolTablePointerFits(image))
        return false;
    // Machine in a file header; Sig1, always 0, in an anonymous one.
    return IsKnownMachine(LoadU16(header + offsetof(coff::FileHeader, Machine)));
}

} // namespace coff
