#include "coff/acceptance.h"

#include "coff/image.h"
#include "coff/records.h"

#include <algorithm>
#include <array>

namespace {

struct MachineEntry {
    uint16_t machine;
    const char* name;
};

// Every Machine value the viewer accepts, with the name shown for it.
constexpr std::array<MachineEntry, 20> kMachines{{
    {0x0000, "UNKNOW"},                                         // unknown machine
    {0x014C, "x86"},                                            // I386
    {0x0166, "MIPS"},                                           // R4000
    {0x0169, "MIPS"},                                           // WCEMIPSV2
    {0x01A2, "Hitachi"},                                        // SH3
    {0x01A3, "Hitachi"},                                        // SH3DSP
    {0x01A6, "Hitachi"},                                        // SH4
    {0x01A8, "Hitachi"},                                        // SH5
    {0x01C0, "ARM"},     {0x01C2, "Thumb"}, {0x01D3, "UNKNOW"}, // AM33
    {0x01F0, "PPC"},                                            // POWERPC
    {0x01F1, "PPC"},                                            // POWERPCFP
    {0x0200, "IA64"},    {0x0266, "MIPS"},                      // MIPS16
    {0x0366, "MIPS"},                                           // MIPSFPU
    {0x0466, "MIPS"},                                           // MIPSFPU16
    {0x0EBC, "EBC"},     {0x8664, "x64"},                       // AMD64
    {0x9041, "M32R"},
}};

const MachineEntry* FindMachine(uint16_t machine) {
    auto it = std::find_if(kMachines.begin(), kMachines.end(),
                           [machine](const MachineEntry& e) { return e.machine == machine; });
    return it == kMachines.end() ? nullptr : &*it;
}

} // namespace

bool IsAcceptedCoffImage(ImageView image) {
    const uint8_t* header = image.Bytes(0, coff::kFileHeaderSize);
    if (header == nullptr)
        return false;
    const auto fileHeader = coff::LoadRecord<coff::FileHeader>(header);
    if (fileHeader.PointerToSymbolTable > image.size)
        return false;
    return FindMachine(fileHeader.Machine) != nullptr;
}

const char* MachineName(uint16_t machine) {
    const MachineEntry* entry = FindMachine(machine);
    return entry == nullptr ? "UNKNOW" : entry->name;
}
