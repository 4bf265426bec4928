/*
 * Turns numeric codes from COFF object files and short import members into the constant names the
 * format gives them. The data sits in constexpr tables of three shapes: flag tables that are
 * handed out whole as spans for the caller to test, value tables that are searched from the front,
 * and small arrays indexed directly by a few bits. Static assertions check the flag and value
 * tables while compiling, so the functions at the end do no checking of their own. A relocation
 * name takes two steps, from machine to family and then from type to name. Nothing here is
 * mutable, so no call depends on an earlier one.
 */
#include "coff/constant_names.h"

#include "coff/coff_format.h"

#include <algorithm>
#include <array>
#include <bit>

namespace coff {

namespace {

using Name16 = NamedValue<uint16_t>;

// A lookup finds the first entry of a value, so a value listed twice would hide its second name.
template <typename Value, size_t N>
constexpr bool IsStrictlyAscending(const std::array<NamedValue<Value>, N>& table) {
    // The search looks for a neighbouring pair that is out of order, and finding none means the
    // table passes. The comparison is >= rather than > so that equal neighbours fail too: values
    // 1, 2, 2 stop at the second pair because 2 >= 2. Since every step must rise, checking
    // neighbours is enough to rule out duplicates anywhere in the table.
    return std::adjacent_find(table.begin(), table.end(), [](const auto& a, const auto& b) {
               return a.value >= b.value;
           }) == table.end();
}

// Shared search behind the lookups that go from a value to one name. Value is deduced from a span
// argument, as in the relocation lookup, but a std::array does not convert to a span during
// deduction, so callers that pass an array spell out the type, as in ConstantIn<uint8_t>.
template <typename Value>
std::string_view ConstantIn(std::span<const NamedValue<Value>> table, Value value) {
    // A linear scan with exact equality. It relies on the values being unique, not on their being
    // sorted, and gaps in the numbering need no filler entries.
    const auto it = std::find_if(table.begin(), table.end(),
                                 [value](const NamedValue<Value>& e) { return e.value == value; });
    // The end iterator must not be dereferenced, so a value with no entry becomes an empty view.
    // No table entry has an empty name, which lets a caller use empty() as the test for an unnamed
    // value.
    return it == table.end() ? std::string_view() : it->name;
}

// Flags are listed by their lowest bit, and every value lies under its mask.
template <size_t N> constexpr bool IsFlagTable(const std::array<FlagName, N>& table) {
    // Evaluated by the static assertions below, so a row that breaks a rule stops the build and
    // costs nothing at run time.
    for (size_t i = 0; i < N; ++i) {
        const FlagName& flag = table[i];
        // A flag matches when (bits & mask) == value. A value of 0 would therefore match whenever
        // the field is clear, and a value with bits outside its mask could never match. The
        // alignment row 0x00300000 under mask 0x00F00000 passes, because 0x00300000 & ~0x00F00000
        // is 0. A zero mask is rejected here as well, since any nonzero value lies outside it.
        if (flag.value == 0 || (flag.value & ~flag.mask) != 0)
            return false;
        // The comparison is > and not >=, because neighbours may share a lowest bit: the alignment
        // rows all start at bit 20, and the two names of 0x00020000 both start at bit 17. Testing
        // i > 0 first keeps table[i - 1] from being read before the start of the table.
        if (i > 0 && std::countr_zero(table[i - 1].mask) > std::countr_zero(flag.mask))
            return false;
    }
    return true;
}

// clang-format off
constexpr auto kFileCharacteristics = std::to_array<FlagName>({
    {0x0001, 0x0001, "IMAGE_FILE_RELOCS_STRIPPED"},
    {0x0002, 0x0002, "IMAGE_FILE_EXECUTABLE_IMAGE"},
    {0x0004, 0x0004, "IMAGE_FILE_LINE_NUMS_STRIPPED"},
    {0x0008, 0x0008, "IMAGE_FILE_LOCAL_SYMS_STRIPPED"},
    {0x0010, 0x0010, "IMAGE_FILE_AGGRESSIVE_WS_TRIM"},
    {0x0020, 0x0020, "IMAGE_FILE_LARGE_ADDRESS_AWARE"},
    // 0x0040 is reserved.
    {0x0080, 0x0080, "IMAGE_FILE_BYTES_REVERSED_LO"},
    {0x0100, 0x0100, "IMAGE_FILE_32BIT_MACHINE"},
    {0x0200, 0x0200, "IMAGE_FILE_DEBUG_STRIPPED"},
    {0x0400, 0x0400, "IMAGE_FILE_REMOVABLE_RUN_FROM_SWAP"},
    {0x0800, 0x0800, "IMAGE_FILE_NET_RUN_FROM_SWAP"},
    {0x1000, 0x1000, "IMAGE_FILE_SYSTEM"},
    {0x2000, 0x2000, "IMAGE_FILE_DLL"},
    {0x4000, 0x4000, "IMAGE_FILE_UP_SYSTEM_ONLY"},
    {0x8000, 0x8000, "IMAGE_FILE_BYTES_REVERSED_HI"},
});

// The alignment is a 4-bit number in bits 20-23: 1 byte << (n - 1) for n from 1 to 14.
constexpr uint32_t kSectionAlignMask = 0x00F00000;

// The alignment rows need the masked comparison, not a test for set bits. With characteristics
// 0x60500020, masking by 0x00F00000 leaves 0x00500000, which equals only the 16-byte row, while a
// plain bit test would also accept the 1-byte row because bit 20 is set. The remaining bits give
// CNT_CODE, MEM_EXECUTE and MEM_READ. Field values 0 and 15 have no row, so they match no
// alignment name.
constexpr auto kSectionCharacteristics = std::to_array<FlagName>({
    // Reserved, like the other type bits, but llvm-readobj names it.
    {0x00000002, 0x00000002, "IMAGE_SCN_TYPE_NOLOAD"},
    {0x00000008, 0x00000008, "IMAGE_SCN_TYPE_NO_PAD"},
    {0x00000020, 0x00000020, "IMAGE_SCN_CNT_CODE"},
    {0x00000040, 0x00000040, "IMAGE_SCN_CNT_INITIALIZED_DATA"},
    {0x00000080, 0x00000080, "IMAGE_SCN_CNT_UNINITIALIZED_DATA"},
    {0x00000100, 0x00000100, "IMAGE_SCN_LNK_OTHER"},
    {0x00000200, 0x00000200, "IMAGE_SCN_LNK_INFO"},
    {0x00000800, 0x00000800, "IMAGE_SCN_LNK_REMOVE"},
    {0x00001000, 0x00001000, "IMAGE_SCN_LNK_COMDAT"},
    {0x00008000, 0x00008000, "IMAGE_SCN_GPREL"},
    // Two names for one reserved bit (Thumb code on ARM); llvm-readobj prints both.
    {0x00020000, 0x00020000, "IMAGE_SCN_MEM_PURGEABLE"},
    {0x00020000, 0x00020000, "IMAGE_SCN_MEM_16BIT"},
    {0x00040000, 0x00040000, "IMAGE_SCN_MEM_LOCKED"},
    {0x00080000, 0x00080000, "IMAGE_SCN_MEM_PRELOAD"},
    {kSectionAlignMask, 0x00100000, "IMAGE_SCN_ALIGN_1BYTES"},
    {kSectionAlignMask, 0x00200000, "IMAGE_SCN_ALIGN_2BYTES"},
    {kSectionAlignMask, 0x00300000, "IMAGE_SCN_ALIGN_4BYTES"},
    {kSectionAlignMask, 0x00400000, "IMAGE_SCN_ALIGN_8BYTES"},
    {kSectionAlignMask, 0x00500000, "IMAGE_SCN_ALIGN_16BYTES"},
    {kSectionAlignMask, 0x00600000, "IMAGE_SCN_ALIGN_32BYTES"},
    {kSectionAlignMask, 0x00700000, "IMAGE_SCN_ALIGN_64BYTES"},
    {kSectionAlignMask, 0x00800000, "IMAGE_SCN_ALIGN_128BYTES"},
    {kSectionAlignMask, 0x00900000, "IMAGE_SCN_ALIGN_256BYTES"},
    {kSectionAlignMask, 0x00A00000, "IMAGE_SCN_ALIGN_512BYTES"},
    {kSectionAlignMask, 0x00B00000, "IMAGE_SCN_ALIGN_1024BYTES"},
    {kSectionAlignMask, 0x00C00000, "IMAGE_SCN_ALIGN_2048BYTES"},
    {kSectionAlignMask, 0x00D00000, "IMAGE_SCN_ALIGN_4096BYTES"},
    {kSectionAlignMask, 0x00E00000, "IMAGE_SCN_ALIGN_8192BYTES"},
    {0x01000000, 0x01000000, "IMAGE_SCN_LNK_NRELOC_OVFL"},
    {0x02000000, 0x02000000, "IMAGE_SCN_MEM_DISCARDABLE"},
    {0x04000000, 0x04000000, "IMAGE_SCN_MEM_NOT_CACHED"},
    {0x08000000, 0x08000000, "IMAGE_SCN_MEM_NOT_PAGED"},
    {0x10000000, 0x10000000, "IMAGE_SCN_MEM_SHARED"},
    {0x20000000, 0x20000000, "IMAGE_SCN_MEM_EXECUTE"},
    {0x40000000, 0x40000000, "IMAGE_SCN_MEM_READ"},
    {0x80000000, 0x80000000, "IMAGE_SCN_MEM_WRITE"},
});

// A caller that walks the table gets its names in bit order without sorting, and this assertion is
// what upholds that order when a row is added.
static_assert(IsFlagTable(kFileCharacteristics));
static_assert(IsFlagTable(kSectionCharacteristics));

// Relocation types, one family per processor.

constexpr auto kI386Relocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_I386_ABSOLUTE"},
    {0x0001, "IMAGE_REL_I386_DIR16"},
    {0x0002, "IMAGE_REL_I386_REL16"},
    {0x0006, "IMAGE_REL_I386_DIR32"},
    {0x0007, "IMAGE_REL_I386_DIR32NB"},
    {0x0009, "IMAGE_REL_I386_SEG12"},
    {0x000A, "IMAGE_REL_I386_SECTION"},
    {0x000B, "IMAGE_REL_I386_SECREL"},
    {0x000C, "IMAGE_REL_I386_TOKEN"},
    {0x000D, "IMAGE_REL_I386_SECREL7"},
    {0x0014, "IMAGE_REL_I386_REL32"},
});

constexpr auto kAmd64Relocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_AMD64_ABSOLUTE"},
    {0x0001, "IMAGE_REL_AMD64_ADDR64"},
    {0x0002, "IMAGE_REL_AMD64_ADDR32"},
    {0x0003, "IMAGE_REL_AMD64_ADDR32NB"},
    {0x0004, "IMAGE_REL_AMD64_REL32"},
    {0x0005, "IMAGE_REL_AMD64_REL32_1"},
    {0x0006, "IMAGE_REL_AMD64_REL32_2"},
    {0x0007, "IMAGE_REL_AMD64_REL32_3"},
    {0x0008, "IMAGE_REL_AMD64_REL32_4"},
    {0x0009, "IMAGE_REL_AMD64_REL32_5"},
    {0x000A, "IMAGE_REL_AMD64_SECTION"},
    {0x000B, "IMAGE_REL_AMD64_SECREL"},
    {0x000C, "IMAGE_REL_AMD64_SECREL7"},
    {0x000D, "IMAGE_REL_AMD64_TOKEN"},
    {0x000E, "IMAGE_REL_AMD64_SREL32"},
    {0x000F, "IMAGE_REL_AMD64_PAIR"},
    {0x0010, "IMAGE_REL_AMD64_SSPAN32"},
});

// ARM, Thumb and ARMNT share one family. The Thumb-2 types carry the names llvm-readobj prints
// (MOV32A, MOV32T, BRANCH20T, BRANCH24T, BLX23T); older headers also call them
// IMAGE_REL_ARM_MOV32, IMAGE_REL_THUMB_MOV32 and so on.
constexpr auto kArmRelocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_ARM_ABSOLUTE"},
    {0x0001, "IMAGE_REL_ARM_ADDR32"},
    {0x0002, "IMAGE_REL_ARM_ADDR32NB"},
    {0x0003, "IMAGE_REL_ARM_BRANCH24"},
    {0x0004, "IMAGE_REL_ARM_BRANCH11"},
    {0x0005, "IMAGE_REL_ARM_TOKEN"},
    {0x0006, "IMAGE_REL_ARM_GPREL12"},
    {0x0007, "IMAGE_REL_ARM_GPREL7"},
    {0x0008, "IMAGE_REL_ARM_BLX24"},
    {0x0009, "IMAGE_REL_ARM_BLX11"},
    {0x000A, "IMAGE_REL_ARM_REL32"},
    {0x000E, "IMAGE_REL_ARM_SECTION"},
    {0x000F, "IMAGE_REL_ARM_SECREL"},
    {0x0010, "IMAGE_REL_ARM_MOV32A"},
    {0x0011, "IMAGE_REL_ARM_MOV32T"},
    {0x0012, "IMAGE_REL_ARM_BRANCH20T"},
    {0x0014, "IMAGE_REL_ARM_BRANCH24T"},
    {0x0015, "IMAGE_REL_ARM_BLX23T"},
    {0x0016, "IMAGE_REL_ARM_PAIR"},
});

// Three machine values, ARM64, ARM64EC and ARM64X, point to this one table, so a change to a row
// changes the names for all of them.
constexpr auto kArm64Relocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_ARM64_ABSOLUTE"},
    {0x0001, "IMAGE_REL_ARM64_ADDR32"},
    {0x0002, "IMAGE_REL_ARM64_ADDR32NB"},
    {0x0003, "IMAGE_REL_ARM64_BRANCH26"},
    {0x0004, "IMAGE_REL_ARM64_PAGEBASE_REL21"},
    {0x0005, "IMAGE_REL_ARM64_REL21"},
    {0x0006, "IMAGE_REL_ARM64_PAGEOFFSET_12A"},
    {0x0007, "IMAGE_REL_ARM64_PAGEOFFSET_12L"},
    {0x0008, "IMAGE_REL_ARM64_SECREL"},
    {0x0009, "IMAGE_REL_ARM64_SECREL_LOW12A"},
    {0x000A, "IMAGE_REL_ARM64_SECREL_HIGH12A"},
    {0x000B, "IMAGE_REL_ARM64_SECREL_LOW12L"},
    {0x000C, "IMAGE_REL_ARM64_TOKEN"},
    {0x000D, "IMAGE_REL_ARM64_SECTION"},
    {0x000E, "IMAGE_REL_ARM64_ADDR64"},
    {0x000F, "IMAGE_REL_ARM64_BRANCH19"},
    {0x0010, "IMAGE_REL_ARM64_BRANCH14"},
    {0x0011, "IMAGE_REL_ARM64_REL32"},
});

// The numbering has holes, for example at 0x0008, 0x0009 and 0x000F, and then jumps from 0x0010 to
// 0x0022. This is why the family is a list of pairs and not an array indexed by type; a type that
// falls in a hole gets an empty name.
constexpr auto kMipsRelocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_MIPS_ABSOLUTE"},
    {0x0001, "IMAGE_REL_MIPS_REFHALF"},
    {0x0002, "IMAGE_REL_MIPS_REFWORD"},
    {0x0003, "IMAGE_REL_MIPS_JMPADDR"},
    {0x0004, "IMAGE_REL_MIPS_REFHI"},
    {0x0005, "IMAGE_REL_MIPS_REFLO"},
    {0x0006, "IMAGE_REL_MIPS_GPREL"},
    {0x0007, "IMAGE_REL_MIPS_LITERAL"},
    {0x000A, "IMAGE_REL_MIPS_SECTION"},
    {0x000B, "IMAGE_REL_MIPS_SECREL"},
    {0x000C, "IMAGE_REL_MIPS_SECRELLO"},
    {0x000D, "IMAGE_REL_MIPS_SECRELHI"},
    {0x000E, "IMAGE_REL_MIPS_TOKEN"},
    {0x0010, "IMAGE_REL_MIPS_JMPADDR16"},
    {0x0022, "IMAGE_REL_MIPS_REFWORDNB"},
    {0x0025, "IMAGE_REL_MIPS_PAIR"},
});

// One family for every SuperH machine: the SH-5 media types (SHM) follow the SH3 ones in the same
// numbering.
constexpr auto kSuperHRelocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_SH3_ABSOLUTE"},
    {0x0001, "IMAGE_REL_SH3_DIRECT16"},
    {0x0002, "IMAGE_REL_SH3_DIRECT32"},
    {0x0003, "IMAGE_REL_SH3_DIRECT8"},
    {0x0004, "IMAGE_REL_SH3_DIRECT8_WORD"},
    {0x0005, "IMAGE_REL_SH3_DIRECT8_LONG"},
    {0x0006, "IMAGE_REL_SH3_DIRECT4"},
    {0x0007, "IMAGE_REL_SH3_DIRECT4_WORD"},
    {0x0008, "IMAGE_REL_SH3_DIRECT4_LONG"},
    {0x0009, "IMAGE_REL_SH3_PCREL8_WORD"},
    {0x000A, "IMAGE_REL_SH3_PCREL8_LONG"},
    {0x000B, "IMAGE_REL_SH3_PCREL12_WORD"},
    {0x000C, "IMAGE_REL_SH3_STARTOF_SECTION"},
    {0x000D, "IMAGE_REL_SH3_SIZEOF_SECTION"},
    {0x000E, "IMAGE_REL_SH3_SECTION"},
    {0x000F, "IMAGE_REL_SH3_SECREL"},
    {0x0010, "IMAGE_REL_SH3_DIRECT32_NB"},
    {0x0011, "IMAGE_REL_SH3_GPREL4_LONG"},
    {0x0012, "IMAGE_REL_SH3_TOKEN"},
    {0x0013, "IMAGE_REL_SHM_PCRELPT"},
    {0x0014, "IMAGE_REL_SHM_REFLO"},
    {0x0015, "IMAGE_REL_SHM_REFHALF"},
    {0x0016, "IMAGE_REL_SHM_RELLO"},
    {0x0017, "IMAGE_REL_SHM_RELHALF"},
    {0x0018, "IMAGE_REL_SHM_PAIR"},
    {0x8000, "IMAGE_REL_SHM_NOMODE"},
});

// The low byte is the type; the flag bits above it (NEG 0x100, BRTAKEN 0x200, BRNTAKEN 0x400,
// TOCDEFN 0x800) make a value this family does not name as one constant.
constexpr auto kPowerPcRelocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_PPC_ABSOLUTE"},
    {0x0001, "IMAGE_REL_PPC_ADDR64"},
    {0x0002, "IMAGE_REL_PPC_ADDR32"},
    {0x0003, "IMAGE_REL_PPC_ADDR24"},
    {0x0004, "IMAGE_REL_PPC_ADDR16"},
    {0x0005, "IMAGE_REL_PPC_ADDR14"},
    {0x0006, "IMAGE_REL_PPC_REL24"},
    {0x0007, "IMAGE_REL_PPC_REL14"},
    {0x0008, "IMAGE_REL_PPC_TOCREL16"},
    {0x0009, "IMAGE_REL_PPC_TOCREL14"},
    {0x000A, "IMAGE_REL_PPC_ADDR32NB"},
    {0x000B, "IMAGE_REL_PPC_SECREL"},
    {0x000C, "IMAGE_REL_PPC_SECTION"},
    {0x000D, "IMAGE_REL_PPC_IFGLUE"},
    {0x000E, "IMAGE_REL_PPC_IMGLUE"},
    {0x000F, "IMAGE_REL_PPC_SECREL16"},
    {0x0010, "IMAGE_REL_PPC_REFHI"},
    {0x0011, "IMAGE_REL_PPC_REFLO"},
    {0x0012, "IMAGE_REL_PPC_PAIR"},
    {0x0013, "IMAGE_REL_PPC_SECRELLO"},
    {0x0014, "IMAGE_REL_PPC_SECRELHI"},
    {0x0015, "IMAGE_REL_PPC_GPREL"},
    {0x0016, "IMAGE_REL_PPC_TOKEN"},
});

// Types 0x000F, 0x001D and 0x001E have no row and so come back unnamed.
constexpr auto kIa64Relocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_IA64_ABSOLUTE"},
    {0x0001, "IMAGE_REL_IA64_IMM14"},
    {0x0002, "IMAGE_REL_IA64_IMM22"},
    {0x0003, "IMAGE_REL_IA64_IMM64"},
    {0x0004, "IMAGE_REL_IA64_DIR32"},
    {0x0005, "IMAGE_REL_IA64_DIR64"},
    {0x0006, "IMAGE_REL_IA64_PCREL21B"},
    {0x0007, "IMAGE_REL_IA64_PCREL21M"},
    {0x0008, "IMAGE_REL_IA64_PCREL21F"},
    {0x0009, "IMAGE_REL_IA64_GPREL22"},
    {0x000A, "IMAGE_REL_IA64_LTOFF22"},
    {0x000B, "IMAGE_REL_IA64_SECTION"},
    {0x000C, "IMAGE_REL_IA64_SECREL22"},
    {0x000D, "IMAGE_REL_IA64_SECREL64I"},
    {0x000E, "IMAGE_REL_IA64_SECREL32"},
    {0x0010, "IMAGE_REL_IA64_DIR32NB"},
    {0x0011, "IMAGE_REL_IA64_SREL14"},
    {0x0012, "IMAGE_REL_IA64_SREL22"},
    {0x0013, "IMAGE_REL_IA64_SREL32"},
    {0x0014, "IMAGE_REL_IA64_UREL32"},
    {0x0015, "IMAGE_REL_IA64_PCREL60X"},
    {0x0016, "IMAGE_REL_IA64_PCREL60B"},
    {0x0017, "IMAGE_REL_IA64_PCREL60F"},
    {0x0018, "IMAGE_REL_IA64_PCREL60I"},
    {0x0019, "IMAGE_REL_IA64_PCREL60M"},
    {0x001A, "IMAGE_REL_IA64_IMMGPREL64"},
    {0x001B, "IMAGE_REL_IA64_TOKEN"},
    {0x001C, "IMAGE_REL_IA64_GPREL32"},
    {0x001F, "IMAGE_REL_IA64_ADDEND"},
});

constexpr auto kM32RRelocations = std::to_array<Name16>({
    {0x0000, "IMAGE_REL_M32R_ABSOLUTE"},
    {0x0001, "IMAGE_REL_M32R_ADDR32"},
    {0x0002, "IMAGE_REL_M32R_ADDR32NB"},
    {0x0003, "IMAGE_REL_M32R_ADDR24"},
    {0x0004, "IMAGE_REL_M32R_GPREL16"},
    {0x0005, "IMAGE_REL_M32R_PCREL24"},
    {0x0006, "IMAGE_REL_M32R_PCREL16"},
    {0x0007, "IMAGE_REL_M32R_PCREL8"},
    {0x0008, "IMAGE_REL_M32R_REFHALF"},
    {0x0009, "IMAGE_REL_M32R_REFHI"},
    {0x000A, "IMAGE_REL_M32R_REFLO"},
    {0x000B, "IMAGE_REL_M32R_PAIR"},
    {0x000C, "IMAGE_REL_M32R_SECTION"},
    {0x000D, "IMAGE_REL_M32R_SECREL"},
    {0x000E, "IMAGE_REL_M32R_TOKEN"},
});

// Each family is checked on its own, because the same number has a different name in another
// family: 0x0006 is DIR32 for I386 but REL32_2 for AMD64. A new family needs its own line here, as
// nothing checks it otherwise.
static_assert(IsStrictlyAscending(kI386Relocations));
static_assert(IsStrictlyAscending(kAmd64Relocations));
static_assert(IsStrictlyAscending(kArmRelocations));
static_assert(IsStrictlyAscending(kArm64Relocations));
static_assert(IsStrictlyAscending(kMipsRelocations));
// Only the order counts, not the distance between rows, so the step from 0x0018 to 0x8000 passes.
// The values are unsigned, which keeps 0x8000 above the others instead of making it negative.
static_assert(IsStrictlyAscending(kSuperHRelocations));
static_assert(IsStrictlyAscending(kPowerPcRelocations));
static_assert(IsStrictlyAscending(kIa64Relocations));
static_assert(IsStrictlyAscending(kM32RRelocations));

// One row of the map from machine to relocation family. Several rows may refer to the same family,
// so the names are stored once however many machines use them.
struct MachineRelocations {
    // Compared as a whole number against the machine the caller passes; it is not a set of bits.
    uint16_t machine;
    // Does not own the entries. It points into one of the constexpr arrays above, which last as
    // long as the program. A span with a run-time length is needed because the arrays differ in
    // size and so in type, yet all have to fit the same member.
    std::span<const Name16> types;
};

// Every machine value whose relocations the format names, with its family.
constexpr MachineRelocations kMachineRelocations[] = {
    {0x014C, kI386Relocations},    // I386
    {0x8664, kAmd64Relocations},   // AMD64
    {0x01C0, kArmRelocations},     // ARM
    {0x01C2, kArmRelocations},     // THUMB
    {0x01C4, kArmRelocations},     // ARMNT
    {0xAA64, kArm64Relocations},   // ARM64
    {0xA641, kArm64Relocations},   // ARM64EC
    {0xA64E, kArm64Relocations},   // ARM64X
    {0x0160, kMipsRelocations},    // R3000BE
    {0x0162, kMipsRelocations},    // R3000
    {0x0166, kMipsRelocations},    // R4000
    {0x0168, kMipsRelocations},    // R10000
    {0x0169, kMipsRelocations},    // WCEMIPSV2
    {0x0266, kMipsRelocations},    // MIPS16
    {0x0366, kMipsRelocations},    // MIPSFPU
    {0x0466, kMipsRelocations},    // MIPSFPU16
    {0x01A2, kSuperHRelocations},  // SH3
    {0x01A3, kSuperHRelocations},  // SH3DSP
    {0x01A6, kSuperHRelocations},  // SH4
    {0x01A8, kSuperHRelocations},  // SH5
    {0x01F0, kPowerPcRelocations}, // POWERPC
    {0x01F1, kPowerPcRelocations}, // POWERPCFP
    {0x01F2, kPowerPcRelocations}, // POWERPCBE
    {0x0200, kIa64Relocations},    // IA64
    {0x9041, kM32RRelocations},    // M32R
};

// Symbols.

constexpr auto kStorageClassConstants = std::to_array<NamedValue<uint8_t>>({
    {0x00, "IMAGE_SYM_CLASS_NULL"},
    {0x01, "IMAGE_SYM_CLASS_AUTOMATIC"},
    {0x02, "IMAGE_SYM_CLASS_EXTERNAL"},
    {0x03, "IMAGE_SYM_CLASS_STATIC"},
    {0x04, "IMAGE_SYM_CLASS_REGISTER"},
    {0x05, "IMAGE_SYM_CLASS_EXTERNAL_DEF"},
    {0x06, "IMAGE_SYM_CLASS_LABEL"},
    {0x07, "IMAGE_SYM_CLASS_UNDEFINED_LABEL"},
    {0x08, "IMAGE_SYM_CLASS_MEMBER_OF_STRUCT"},
    {0x09, "IMAGE_SYM_CLASS_ARGUMENT"},
    {0x0A, "IMAGE_SYM_CLASS_STRUCT_TAG"},
    {0x0B, "IMAGE_SYM_CLASS_MEMBER_OF_UNION"},
    {0x0C, "IMAGE_SYM_CLASS_UNION_TAG"},
    {0x0D, "IMAGE_SYM_CLASS_TYPE_DEFINITION"},
    {0x0E, "IMAGE_SYM_CLASS_UNDEFINED_STATIC"},
    {0x0F, "IMAGE_SYM_CLASS_ENUM_TAG"},
    {0x10, "IMAGE_SYM_CLASS_MEMBER_OF_ENUM"},
    {0x11, "IMAGE_SYM_CLASS_REGISTER_PARAM"},
    {0x12, "IMAGE_SYM_CLASS_BIT_FIELD"},
    {0x44, "IMAGE_SYM_CLASS_FAR_EXTERNAL"},
    {0x64, "IMAGE_SYM_CLASS_BLOCK"},
    {0x65, "IMAGE_SYM_CLASS_FUNCTION"},
    {0x66, "IMAGE_SYM_CLASS_END_OF_STRUCT"},
    {0x67, "IMAGE_SYM_CLASS_FILE"},
    {0x68, "IMAGE_SYM_CLASS_SECTION"},
    {0x69, "IMAGE_SYM_CLASS_WEAK_EXTERNAL"},
    {0x6B, "IMAGE_SYM_CLASS_CLR_TOKEN"},
    {0xFF, "IMAGE_SYM_CLASS_END_OF_FUNCTION"}, // -1 as a signed byte
});

// Indexed by the four bits.
constexpr std::array<std::string_view, 16> kBaseTypeConstants{
    "IMAGE_SYM_TYPE_NULL",  "IMAGE_SYM_TYPE_VOID",   "IMAGE_SYM_TYPE_CHAR",
    "IMAGE_SYM_TYPE_SHORT", "IMAGE_SYM_TYPE_INT",    "IMAGE_SYM_TYPE_LONG",
    "IMAGE_SYM_TYPE_FLOAT", "IMAGE_SYM_TYPE_DOUBLE", "IMAGE_SYM_TYPE_STRUCT",
    "IMAGE_SYM_TYPE_UNION", "IMAGE_SYM_TYPE_ENUM",   "IMAGE_SYM_TYPE_MOE",
    "IMAGE_SYM_TYPE_BYTE",  "IMAGE_SYM_TYPE_WORD",   "IMAGE_SYM_TYPE_UINT",
    "IMAGE_SYM_TYPE_DWORD",
};

// Indexed by the two bits.
constexpr std::array<std::string_view, 4> kComplexTypeConstants{
    "IMAGE_SYM_DTYPE_NULL",
    "IMAGE_SYM_DTYPE_POINTER",
    "IMAGE_SYM_DTYPE_FUNCTION",
    "IMAGE_SYM_DTYPE_ARRAY",
};

// The selection byte of a COMDAT section's definition record.
constexpr auto kComdatSelectionConstants = std::to_array<NamedValue<uint8_t>>({
    {1, "IMAGE_COMDAT_SELECT_NODUPLICATES"},
    {2, "IMAGE_COMDAT_SELECT_ANY"},
    {3, "IMAGE_COMDAT_SELECT_SAME_SIZE"},
    {4, "IMAGE_COMDAT_SELECT_EXACT_MATCH"},
    {5, "IMAGE_COMDAT_SELECT_ASSOCIATIVE"},
    {6, "IMAGE_COMDAT_SELECT_LARGEST"},
    {7, "IMAGE_COMDAT_SELECT_NEWEST"},
});

// The Characteristics of a weak external's auxiliary record: how the linker searches for the
// symbol.
constexpr auto kWeakExternSearchConstants = std::to_array<NamedValue<uint32_t>>({
    {1, "IMAGE_WEAK_EXTERN_SEARCH_NOLIBRARY"},
    {2, "IMAGE_WEAK_EXTERN_SEARCH_LIBRARY"},
    {3, "IMAGE_WEAK_EXTERN_SEARCH_ALIAS"},
});

// Short import members.

constexpr auto kImportTypeConstants = std::to_array<Name16>({
    {0, "IMPORT_OBJECT_CODE"},
    {1, "IMPORT_OBJECT_DATA"},
    {2, "IMPORT_OBJECT_CONST"},
});

// Zero is a real name type here, the import by ordinal, so a zero must not be taken to mean that
// the field is absent.
constexpr auto kImportNameTypeConstants = std::to_array<Name16>({
    {0, "IMPORT_OBJECT_ORDINAL"},
    {1, "IMPORT_OBJECT_NAME"},
    {2, "IMPORT_OBJECT_NAME_NO_PREFIX"},
    {3, "IMPORT_OBJECT_NAME_UNDECORATE"},
    {4, "IMPORT_OBJECT_NAME_EXPORTAS"},
});
// clang-format on

static_assert(IsStrictlyAscending(kStorageClassConstants));
// This table and the weak external one start at 1, so 0 is unnamed in both. The base and complex
// type arrays need no such check, since the position of an entry is its value.
static_assert(IsStrictlyAscending(kComdatSelectionConstants));
static_assert(IsStrictlyAscending(kWeakExternSearchConstants));
static_assert(IsStrictlyAscending(kImportTypeConstants));
static_assert(IsStrictlyAscending(kImportNameTypeConstants));

} // namespace

// Hands out the whole table because one field can carry several names. The caller keeps each row
// where (bits & mask) == value: 0x2022 gives EXECUTABLE_IMAGE, LARGE_ADDRESS_AWARE and DLL, in
// that order. A bit without a row, such as 0x0040, matches nothing, so a caller that wants to
// report it has to work out the leftover bits itself.
std::span<const FlagName> FileCharacteristicFlags() {
    return kFileCharacteristics;
}

// Used like the file flags, with two differences. One bit can yield two names, as 0x00020000 gives
// both MEM_PURGEABLE and MEM_16BIT, so the number of matches is not the number of set bits. An
// alignment row covers four bits at once, so leftover bits have to be worked out by clearing the
// mask of a matched row, not just its value.
std::span<const FlagName> SectionCharacteristicFlags() {
    return kSectionCharacteristics;
}

// Picks the family by machine, then searches it by type. Type 0x0004 gives IMAGE_REL_AMD64_REL32
// for machine 0x8664 and an empty view for 0x014C, whose family has no such row. The type is
// compared whole: a PowerPC type of 0x0106, which is REL24 with the NEG flag, finds nothing unless
// the caller strips the flag bits first.
std::string_view RelocationTypeConstant(uint16_t machine, uint16_t type) {
    for (const MachineRelocations& family : kMachineRelocations) {
        // A machine is listed only once, so the first match settles the answer, even when its
        // family does not know the type and the result is empty.
        if (family.machine == machine)
            return ConstantIn(family.types, type);
    }
    // An unlisted machine gives the same empty view as an unknown type, so the caller cannot tell
    // the two cases apart from the result.
    return {};
}

// The parameter is unsigned to agree with the table: a class held as a signed -1 converts to 0xFF
// and finds END_OF_FUNCTION.
std::string_view StorageClassConstant(uint8_t storageClass) {
    return ConstantIn<uint8_t>(kStorageClassConstants, storageClass);
}

// Never returns an empty view. The mask limits the index to 0 through 15 and the array has a name
// for each, so no input can run past its end. Type 0x0024 gives index 4, IMAGE_SYM_TYPE_INT.
std::string_view SymbolBaseTypeConstant(uint16_t type) {
    return kBaseTypeConstants[type & 0xF];
}

// Looks at the other part of the same type word that the base type lookup reads, so a caller
// passes the full word to both. For 0x0024 the shift gives 2, IMAGE_SYM_DTYPE_FUNCTION. Bits 6 and
// up are dropped, so 0x0124 gives the same name. The result is never empty, as the mask leaves 0
// through 3.
std::string_view SymbolComplexTypeConstant(uint16_t type) {
    return kComplexTypeConstants[(type >> 4) & 0x3];
}

// A selection of 0 or anything above 7 has no row and gives an empty view.
std::string_view ComdatSelectionConstant(uint8_t selection) {
    return ConstantIn<uint8_t>(kComdatSelectionConstants, selection);
}

// The argument is one number and not a set of flags, despite its width and name: 3 is
// SEARCH_ALIAS, not NOLIBRARY combined with LIBRARY. Any other bit set alongside the number makes
// the lookup come back empty.
std::string_view WeakExternSearchConstant(uint32_t characteristics) {
    return ConstantIn<uint32_t>(kWeakExternSearchConstants, characteristics);
}

// Expects the import type already cut out of the word, which holds it in its two lowest bits. The
// one remaining two-bit value, 3, has no name and gives an empty view.
std::string_view ImportTypeConstant(uint16_t type) {
    return ConstantIn<uint16_t>(kImportTypeConstants, type);
}

// Expects the name type shifted down to bit 0. A word of 0x0004 holds import type 0 and name type
// 1, so the caller passes 1 and gets IMPORT_OBJECT_NAME; passing the word itself would find row 4
// and return IMPORT_OBJECT_NAME_EXPORTAS without any sign of a mistake.
std::string_view ImportNameTypeConstant(uint16_t nameType) {
    return ConstantIn<uint16_t>(kImportNameTypeConstants, nameType);
}

} // namespace coff
