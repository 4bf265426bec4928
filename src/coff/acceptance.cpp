#include "coff/acceptance.h"

#include "coff/image.h"
#include "coff/names.h"
#include "coff/records.h"

bool IsAcceptedCoffImage(ImageView image) {
    const uint8_t* header = image.Bytes(0, coff::kFileHeaderSize);
    if (header == nullptr)
        return false;
    const auto fileHeader = coff::LoadRecord<coff::FileHeader>(header);
    if (fileHeader.PointerToSymbolTable > image.size)
        return false;
    return IsKnownMachine(fileHeader.Machine);
}
