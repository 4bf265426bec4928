/*
 * Builds small COFF headers in memory and checks whether IsAcceptedCoffImage takes or refuses
 * them. The builders write the fields a case turns on and leave the other bytes zero; a test then
 * wraps the bytes in a view and compares the answer with its table. The first two tests probe the
 * edges of the size and symbol pointer rules, for file headers and then for anonymous ones. The
 * last runs through the 16-bit machine values and holds the acceptance test and the machine
 * lookups to one table.
 */
#include "coff/acceptance.h"
#include "coff/image.h"
#include "coff/names.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace coff;

using namespace testing_coff;

namespace {

// `size` must be at least 12, since the pointer goes into bytes 8-11 whatever length is asked for.
// Bytes 2-3 stay zero, so the result is never taken for an anonymous header.
Bytes Header(uint16_t machine, uint32_t pointerToSymbolTable, size_t size) {
    Bytes bytes(size);
    PutU16(bytes, 0, machine);
    PutU32(bytes, 8, pointerToSymbolTable);
    return bytes;
}

// A stamp as Microsoft's tools write it: seconds since 1970, far past the size of any file here.
constexpr uint32_t kRealStamp = 0x5323A11B;

// An anonymous header of `size` bytes: Sig1 0, Sig2 0xFFFF, `version`, x64, and `stamp` in
// bytes 8-11 where a file header keeps PointerToSymbolTable.
Bytes AnonymousHeader(uint16_t version, uint32_t stamp, size_t size) {
    // The class id bytes stay zero, so version 2 alone does not yet make a big object.
    Bytes bytes(size);
    PutU16(bytes, 2, 0xFFFF);
    PutU16(bytes, 4, version);
    PutU16(bytes, 6, 0x8664);
    PutU32(bytes, 8, stamp);
    return bytes;
}

// A big object's header (56 bytes) with its own PointerToSymbolTable at offset 48, in an image
// of `size` bytes (or cut to `size` when that is shorter).
Bytes BigObject(uint32_t stamp, uint32_t pointerToSymbolTable, size_t size) {
    // Built at the full 56 bytes whatever `size` is, so the writes at 12 and 48 stay inside the
    // buffer even for a 40-byte case.
    Bytes bytes = AnonymousHeader(2, stamp, 56);
    // {D1BAA1C7-BAEE-4BA9-AF20-FAF66AA4DCB8} as stored.
    const uint8_t classId[16] = {0xC7, 0xA1, 0xBA, 0xD1, 0xEE, 0xBA, 0xA9, 0x4B,
                                 0xAF, 0x20, 0xFA, 0xF6, 0x6A, 0xA4, 0xDC, 0xB8};
    std::copy(std::begin(classId), std::end(classId), bytes.begin() + 12);
    PutU32(bytes, 48, pointerToSymbolTable);
    // Cutting to 40 drops the pointer at 48-51 but keeps the class id, which ends at byte 27;
    // growing to 64 adds zeros.
    bytes.resize(size);
    return bytes;
}

struct AcceptanceCase {
    const char* what;
    Bytes image;
    bool accepted;
};

// The symbol pointer may equal the image size but not exceed it: 64 of 64 passes, 65 of 64 does
// not. The header must be there in full, so 19 bytes fail even with a machine that would pass.
TEST(Acceptance, ByHeaderSizeSymbolPointerAndMachine) {
    const AcceptanceCase cases[] = {
        {"empty file", {}, false},
        {"19 zero bytes (machine 0 would pass)", Bytes(19), false},
        {"20-byte x86 header, no symbols", Header(0x014C, 0, 20), true},
        {"symbol pointer equal to the size", Header(0x8664, 64, 64), true},
        {"symbol pointer one past the size", Header(0x8664, 65, 64), false},
        {"AM33 is accepted", Header(0x01D3, 0, 20), true},
        {"unknown machine 0", Header(0x0000, 0, 20), true},
        {"ARM64", Header(0xAA64, 0, 20), true},
        {"a value no machine has", Header(0xAA65, 0, 20), false},
        {"M32R", Header(0x9041, 0, 20), true},
    };
    for (const AcceptanceCase& c : cases)
        EXPECT_EQ(IsAcceptedCoffImage(ViewOf(c.image)), c.accepted) << c.what;
    EXPECT_FALSE(IsAcceptedCoffImage(ImageView{})) << "no image";
}

// Bytes 8-11 are PointerToSymbolTable in a file header only: each anonymous header is tested by
// its own layout.
TEST(Acceptance, AnonymousHeadersByTheirOwnLayout) {
    // The stamp that fails as a file header's symbol pointer passes in an anonymous header. A big
    // object is held to its own pointer at offset 48, but only when the image reaches that far: at
    // 40 bytes there is no pointer to test, so the 0x1000 written there is not seen. The 20-byte
    // minimum still holds.
    const AcceptanceCase cases[] = {
        {"ordinary object with the stamp's bytes as its symbol pointer",
         Header(0x8664, kRealStamp, 64), false},
        {"stamped import member", AnonymousHeader(0, kRealStamp, 40), true},
        {"stamped import member of 20 bytes", AnonymousHeader(0, kRealStamp, 20), true},
        {"stamped big object, symbol table at its end", BigObject(kRealStamp, 64, 64), true},
        {"big object, own pointer one past the end", BigObject(0, 65, 64), false},
        {"stamped big object, own pointer past the end", BigObject(kRealStamp, 0x1000, 64), false},
        {"stamped big object cut before its own pointer", BigObject(kRealStamp, 0x1000, 40), true},
        {"stamped anonymous object of another version", AnonymousHeader(1, kRealStamp, 48), true},
        {"version 2 without the big-object class id", AnonymousHeader(2, kRealStamp, 56), true},
        {"anonymous header of 19 bytes", AnonymousHeader(0, 0, 19), false},
    };
    for (const AcceptanceCase& c : cases)
        EXPECT_EQ(IsAcceptedCoffImage(ViewOf(c.image)), c.accepted) << c.what;
}

// Every machine type of the format, with the name the viewer shows and the format's constant.
struct Machine {
    uint16_t value;
    // Not unique: several MIPS values share a name, and AM33 shows the same text as a value that
    // is not known.
    const char* name;
    const char* constant;
};
// clang-format off
constexpr Machine kEveryMachine[] = {
    {0x0000, "UNKNOW",      "IMAGE_FILE_MACHINE_UNKNOWN"},
    {0x014C, "x86",         "IMAGE_FILE_MACHINE_I386"},
    {0x0160, "MIPS",        "IMAGE_FILE_MACHINE_R3000BE"},
    {0x0162, "MIPS",        "IMAGE_FILE_MACHINE_R3000"},
    {0x0166, "MIPS",        "IMAGE_FILE_MACHINE_R4000"},
    {0x0168, "MIPS",        "IMAGE_FILE_MACHINE_R10000"},
    {0x0169, "MIPS",        "IMAGE_FILE_MACHINE_WCEMIPSV2"},
    {0x0184, "Alpha",       "IMAGE_FILE_MACHINE_ALPHA"},
    {0x01A2, "Hitachi",     "IMAGE_FILE_MACHINE_SH3"},
    {0x01A3, "Hitachi",     "IMAGE_FILE_MACHINE_SH3DSP"},
    {0x01A6, "Hitachi",     "IMAGE_FILE_MACHINE_SH4"},
    {0x01A8, "Hitachi",     "IMAGE_FILE_MACHINE_SH5"},
    {0x01C0, "ARM",         "IMAGE_FILE_MACHINE_ARM"},
    {0x01C2, "Thumb",       "IMAGE_FILE_MACHINE_THUMB"},
    {0x01C4, "ARMNT",       "IMAGE_FILE_MACHINE_ARMNT"},
    {0x01D3, "UNKNOW",      "IMAGE_FILE_MACHINE_AM33"},
    {0x01F0, "PPC",         "IMAGE_FILE_MACHINE_POWERPC"},
    {0x01F1, "PPC",         "IMAGE_FILE_MACHINE_POWERPCFP"},
    {0x01F2, "PPC",         "IMAGE_FILE_MACHINE_POWERPCBE"},
    {0x0200, "IA64",        "IMAGE_FILE_MACHINE_IA64"},
    {0x0266, "MIPS",        "IMAGE_FILE_MACHINE_MIPS16"},
    {0x0284, "Alpha64",     "IMAGE_FILE_MACHINE_ALPHA64"},
    {0x0366, "MIPS",        "IMAGE_FILE_MACHINE_MIPSFPU"},
    {0x0466, "MIPS",        "IMAGE_FILE_MACHINE_MIPSFPU16"},
    {0x0EBC, "EBC",         "IMAGE_FILE_MACHINE_EBC"},
    {0x5032, "RISCV32",     "IMAGE_FILE_MACHINE_RISCV32"},
    {0x5064, "RISCV64",     "IMAGE_FILE_MACHINE_RISCV64"},
    {0x5128, "RISCV128",    "IMAGE_FILE_MACHINE_RISCV128"},
    {0x6232, "LoongArch32", "IMAGE_FILE_MACHINE_LOONGARCH32"},
    {0x6264, "LoongArch64", "IMAGE_FILE_MACHINE_LOONGARCH64"},
    {0x8664, "x64",         "IMAGE_FILE_MACHINE_AMD64"},
    {0x9041, "M32R",        "IMAGE_FILE_MACHINE_M32R"},
    {0xA641, "ARM64EC",     "IMAGE_FILE_MACHINE_ARM64EC"},
    {0xA64E, "ARM64X",      "IMAGE_FILE_MACHINE_ARM64X"},
    {0xAA64, "ARM64",       "IMAGE_FILE_MACHINE_ARM64"},
};
// clang-format on

const Machine* FindMachine(uint32_t value) {
    for (const Machine& machine : kEveryMachine) {
        if (machine.value == value)
            return &machine;
    }
    return nullptr;
}

// Each of the format's values is accepted with its name; every other value, those on either side
// of each included, is refused and has neither name nor constant.
TEST(Acceptance, EveryMachineOfTheFormatAndNoOther) {
    // Wrong values are gathered rather than reported one by one, so a single failure prints the
    // whole list.
    std::vector<std::string> wrong;
    // The counter is wider than the value it stands for: a uint16_t would wrap from 0xFFFF to 0
    // and the loop would not end.
    for (uint32_t value = 0; value <= 0xFFFF; ++value) {
        const auto machine = static_cast<uint16_t>(value);
        // 20 bytes with a zero symbol pointer pass the other rules, so acceptance turns on the
        // machine alone.
        const Bytes header = Header(machine, 0, 20);
        const Machine* expected = FindMachine(value);
        const std::string_view name = expected ? expected->name : "UNKNOW";
        const std::string_view constant = expected ? expected->constant : "";
        // For 0 and 0x01D3 the name equals the fallback, so acceptance, IsKnownMachine and the
        // constant are what tell them from an unknown value.
        if (IsAcceptedCoffImage(ViewOf(header)) != (expected != nullptr) ||
            IsKnownMachine(machine) != (expected != nullptr) || MachineName(machine) != name ||
            MachineConstant(machine) != constant) {
            std::ostringstream text;
            text << "0x" << std::hex << value << " " << MachineName(machine) << " "
                 << MachineConstant(machine);
            wrong.push_back(text.str());
        }
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

} // namespace
