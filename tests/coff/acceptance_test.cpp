#include "coff/acceptance.h"
#include "coff/image.h"
#include "coff/names.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

using namespace testing_coff;

namespace {

Bytes Header(uint16_t machine, uint32_t pointerToSymbolTable, size_t size) {
    Bytes bytes(size);
    PutU16(bytes, 0, machine);
    PutU32(bytes, 8, pointerToSymbolTable);
    return bytes;
}

struct AcceptanceCase {
    const char* what;
    Bytes image;
    bool accepted;
};

TEST(Acceptance, ByHeaderSizeSymbolPointerAndMachine) {
    const AcceptanceCase cases[] = {
        {"empty file", {}, false},
        {"19 zero bytes (machine 0 would pass)", Bytes(19), false},
        {"20-byte x86 header, no symbols", Header(0x014C, 0, 20), true},
        {"symbol pointer equal to the size", Header(0x8664, 64, 64), true},
        {"symbol pointer one past the size", Header(0x8664, 65, 64), false},
        {"AM33 is accepted", Header(0x01D3, 0, 20), true},
        {"unknown machine 0", Header(0x0000, 0, 20), true},
        {"ARMNT is not", Header(0x01C4, 0, 20), false},
        {"ARM64 is not", Header(0xAA64, 0, 20), false},
        {"M32R", Header(0x9041, 0, 20), true},
    };
    for (const AcceptanceCase& c : cases)
        EXPECT_EQ(IsAcceptedCoffImage(ViewOf(c.image)), c.accepted) << c.what;
    EXPECT_FALSE(IsAcceptedCoffImage(ImageView{})) << "no image";
}

TEST(Acceptance, MachineNames) {
    const std::pair<uint16_t, const char*> cases[] = {
        {0x0000, "UNKNOW"},  {0x014C, "x86"},     {0x0166, "MIPS"},    {0x0169, "MIPS"},
        {0x01A2, "Hitachi"}, {0x01A3, "Hitachi"}, {0x01A6, "Hitachi"}, {0x01A8, "Hitachi"},
        {0x01C0, "ARM"},     {0x01C2, "Thumb"},   {0x01D3, "UNKNOW"},  {0x01F0, "PPC"},
        {0x01F1, "PPC"},     {0x0200, "IA64"},    {0x0266, "MIPS"},    {0x0366, "MIPS"},
        {0x0466, "MIPS"},    {0x0EBC, "EBC"},     {0x8664, "x64"},     {0x9041, "M32R"},
        {0xAA64, "UNKNOW"},  {0x01C4, "UNKNOW"},
    };
    for (auto [machine, name] : cases)
        EXPECT_EQ(MachineName(machine), name) << std::hex << machine;
}

} // namespace
