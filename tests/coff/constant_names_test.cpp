// The format's constant names, checked against llvm-readobj wherever it prints them: relocation
// types of the machines it reads, file and section flags, and its words for storage classes, symbol
// types, COMDAT selections and weak external searches. Objects holding every value of a field are
// written here and read back by llvm-readobj, so a name is checked for its value and a value left
// unnamed is checked too; objects llvm-mc assembles from tests/data/src/relocations and the real
// objects of tests/data are read the same way. The relocation families no tool here prints (MIPS,
// SuperH, PowerPC, IA64, M32R) are checked on a table.
#include "coff/constant_names.h"

#include "support/coff_builder.h"
#include "support/readobj_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace coff;
using namespace testing_coff;

namespace {

// ---------------------------------------------------------------------------------------------
// Reading an object back with llvm-readobj

// An object written to a file of its own for as long as it lives.
class ScratchFile {
public:
    explicit ScratchFile(const Bytes& bytes) {
        std::string pattern = (fs::temp_directory_path() / "tarnwick-names-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        EXPECT_GE(fd, 0) << pattern;
        if (fd >= 0)
            ::close(fd);
        m_path = pattern;
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~ScratchFile() {
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// llvm-readobj's view of a file.
class ReadBack {
public:
    ReadBack(const fs::path& file, const std::string& program) {
        const testing_process::CommandOutput output = readobj::RunReadobj(program, file);
        EXPECT_EQ(output.status, 0) << program << " cannot read " << file << ": " << output.err;
        m_tree = readobj::ParseReadobj(output.out);
        if (output.status == 0)
            m_view = readobj::ViewOf(m_tree);
    }
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    const readobj::ReadobjView& View() const { return m_view; }

private:
    readobj::ReadobjNode m_tree; // the view's auxiliary records point into it
    readobj::ReadobjView m_view;
};

// The llvm-readobj of an LLVM release (0: the default one).
std::string Readobj(int version = 0) {
    const std::optional<std::string> program =
        version == 0 ? readobj::ReadobjProgram() : readobj::ReadobjProgramOfVersion(version);
    const std::string package = version == 0 ? "llvm" : "llvm-" + std::to_string(version);
    EXPECT_TRUE(program) << "llvm-readobj not found: install the Debian package " << package;
    return program.value_or("llvm-readobj");
}

// Collects what differs and reports the first few, so that a wrong table does not print a line for
// each of 65,536 values.
class Mismatches {
public:
    void Add(const std::string& what) {
        if (++m_count <= kShown)
            m_text += "  " + what + "\n";
    }
    ~Mismatches() {
        EXPECT_EQ(m_count, 0u) << "differences with llvm-readobj"
                               << (m_count > kShown ? " (the first shown)" : "") << ":\n"
                               << m_text;
    }

private:
    static constexpr size_t kShown = 20;
    size_t m_count = 0;
    std::string m_text;
};

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// ---------------------------------------------------------------------------------------------
// The comparisons

// Names llvm-readobj prints as "Unknown" or as a bare number though the format names them.
struct BeyondReadobj {
    uint16_t machine;
    uint16_t type;
    std::string_view name;
};
constexpr BeyondReadobj kRelocationsBeyondReadobj[] = {
    {0x01C4, 0x0006, "IMAGE_REL_ARM_GPREL12"},
    {0x01C4, 0x0007, "IMAGE_REL_ARM_GPREL7"},
};
constexpr std::pair<uint8_t, std::string_view> kStorageClassesBeyondReadobj[] = {
    {0x44, "IMAGE_SYM_CLASS_FAR_EXTERNAL"},
    {0xFF, "IMAGE_SYM_CLASS_END_OF_FUNCTION"}, // readobj compares it as -1
};

std::string_view RelocationBeyondReadobj(uint16_t machine, uint16_t type) {
    for (const BeyondReadobj& entry : kRelocationsBeyondReadobj) {
        if (entry.machine == machine && entry.type == type)
            return entry.name;
    }
    return {};
}

void CompareRelocations(const readobj::ReadobjView& view, Mismatches& mismatches) {
    const uint16_t machine = static_cast<uint16_t>(view.header.machine);
    for (const readobj::Section& section : view.sections) {
        for (const readobj::Relocation& r : section.relocations) {
            const uint16_t type = static_cast<uint16_t>(r.type);
            const std::string_view ours = RelocationTypeConstant(machine, type);
            const std::string_view expected =
                r.typeName == "Unknown" ? RelocationBeyondReadobj(machine, type) : r.typeName;
            if (ours != expected)
                mismatches.Add("machine " + Hex(machine) + " type " + Hex(type) + ": \"" +
                               std::string(ours) + "\", llvm-readobj \"" + r.typeName + "\"");
        }
    }
}

using FlagSet = std::multiset<std::pair<std::string, uint32_t>>;

// The flags of `table` that `value` has, as llvm-readobj lists them: name and the flag's value.
FlagSet FlagsOf(std::span<const FlagName> table, uint32_t value) {
    FlagSet set;
    for (const FlagName& flag : table) {
        if ((value & flag.mask) == flag.value)
            set.insert({std::string(flag.name), flag.value});
    }
    return set;
}

FlagSet FlagsOf(const std::vector<readobj::Flag>& listed) {
    FlagSet set;
    for (const readobj::Flag& flag : listed)
        set.insert({flag.name, flag.value});
    return set;
}

// The flags in `a` and not in `b`, as "NAME (0x...)".
std::string Without(const FlagSet& a, const FlagSet& b) {
    std::vector<std::pair<std::string, uint32_t>> rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest));
    std::string text;
    for (const auto& [name, value] : rest)
        text += " " + name + " (" + Hex(value) + ")";
    return text;
}

void CompareFlagSets(const std::string& what, const FlagSet& ours, const FlagSet& listed,
                     Mismatches& mismatches) {
    if (ours != listed)
        mismatches.Add(what + ": only ours" + Without(ours, listed) + "; only llvm-readobj's" +
                       Without(listed, ours));
}

void CompareFlags(const readobj::ReadobjView& view, Mismatches& mismatches) {
    CompareFlagSets("file characteristics " + Hex(view.header.characteristics),
                    FlagsOf(FileCharacteristicFlags(), view.header.characteristics),
                    FlagsOf(view.header.flags), mismatches);
    for (const readobj::Section& section : view.sections) {
        CompareFlagSets("section characteristics " + Hex(section.characteristics),
                        FlagsOf(SectionCharacteristicFlags(), section.characteristics),
                        FlagsOf(section.flags), mismatches);
    }
}

// llvm-readobj's word for a value ("EndOfFunction", "UInt", "NoDuplicates") spells the constant
// without its prefix and underscores, in mixed case.
bool SpellsTheSame(std::string_view constant, std::string_view prefix, std::string_view word) {
    if (!constant.starts_with(prefix))
        return false;
    std::string squeezed;
    for (char c : constant.substr(prefix.size())) {
        if (c != '_')
            squeezed.push_back(c);
    }
    std::string upper;
    for (char c : word)
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return squeezed == upper;
}

// `ours` must be the constant llvm-readobj's `word` spells, or empty where it prints a number.
void CompareWord(std::string_view what, uint32_t value, std::string_view ours,
                 std::string_view prefix, std::string_view word, Mismatches& mismatches) {
    const bool same = word.empty() ? ours.empty() : SpellsTheSame(ours, prefix, word);
    if (!same)
        mismatches.Add(std::string(what) + " " + Hex(value) + ": \"" + std::string(ours) +
                       "\", llvm-readobj \"" + std::string(word) + "\"");
}

std::string_view StorageClassBeyondReadobj(uint8_t storageClass) {
    for (const auto& [value, name] : kStorageClassesBeyondReadobj) {
        if (value == storageClass)
            return name;
    }
    return {};
}

void CompareSymbols(const readobj::ReadobjView& view, Mismatches& mismatches) {
    for (const readobj::Symbol& symbol : view.symbols) {
        const uint8_t storageClass = static_cast<uint8_t>(symbol.storageClass);
        const std::string_view beyond = StorageClassBeyondReadobj(storageClass);
        if (!beyond.empty() && symbol.storageClassName.empty()) {
            if (StorageClassConstant(storageClass) != beyond)
                mismatches.Add("storage class " + Hex(storageClass));
        } else {
            CompareWord("storage class", storageClass, StorageClassConstant(storageClass),
                        "IMAGE_SYM_CLASS_", symbol.storageClassName, mismatches);
        }
        const uint16_t type = static_cast<uint16_t>(symbol.type);
        CompareWord("base type", type, SymbolBaseTypeConstant(type), "IMAGE_SYM_TYPE_",
                    symbol.baseTypeName, mismatches);
        CompareWord("complex type", type, SymbolComplexTypeConstant(type), "IMAGE_SYM_DTYPE_",
                    symbol.complexTypeName, mismatches);
        for (const readobj::ReadobjNode* aux : symbol.aux) {
            if (aux->key == "AuxSectionDef") {
                const std::string& selection = aux->Get("Selection");
                const uint32_t value = readobj::U32In(selection);
                CompareWord("selection", value,
                            ComdatSelectionConstant(static_cast<uint8_t>(value)),
                            "IMAGE_COMDAT_SELECT_", readobj::NameIn(selection), mismatches);
            } else if (aux->key == "AuxWeakExternal") {
                const std::string& search = aux->Get("Search");
                const uint32_t value = readobj::U32In(search);
                CompareWord("weak external search", value, WeakExternSearchConstant(value),
                            "IMAGE_WEAK_EXTERN_SEARCH_", readobj::NameIn(search), mismatches);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Objects holding every value

// Relocations of every type, in two sections (a section counts at most 65,535 of them).
Bytes EveryRelocationType(uint16_t machine) {
    CoffBuilder builder;
    builder.machine = machine;
    for (uint32_t half = 0; half < 2; ++half) {
        TestSection section{".text", 0, 0, Bytes(4), {}, 0x60000020};
        for (uint32_t type = half << 15; type < (half + 1) << 15; ++type)
            section.relocations.push_back({0, 0, static_cast<uint16_t>(type)});
        builder.sections.push_back(std::move(section));
    }
    builder.symbols.push_back({"target", 0, 1, 0, 2, {}});
    return builder.Build();
}

TEST(ConstantNames, RelocationTypesAreTheNamesLlvmReadobjPrints) {
    struct Case {
        uint16_t machine;
        int llvmVersion; // 0: the default release
    };
    // ARM64EC is read from LLVM 16 on; ARM (0x1C0), Thumb (0x1C2) and ARM64X no release here reads.
    const Case cases[] = {{0x8664, 0}, {0x014C, 0}, {0x01C4, 0}, {0xAA64, 0}, {0xA641, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE("machine " + Hex(c.machine));
        const std::string program = Readobj(c.llvmVersion);
        const ScratchFile file(EveryRelocationType(c.machine));
        const ReadBack back(file.Path(), program);
        const readobj::ReadobjView& view = back.View();
        ASSERT_EQ(view.header.machine, c.machine);
        ASSERT_EQ(view.sections.size(), 2u);
        // Every type listed once, in order, so that none goes unchecked.
        uint32_t next = 0;
        for (const readobj::Section& section : view.sections) {
            for (const readobj::Relocation& r : section.relocations)
                ASSERT_EQ(r.type, next++);
        }
        ASSERT_EQ(next, 0x10000u);
        Mismatches mismatches;
        CompareRelocations(view, mismatches);
    }
}

TEST(ConstantNames, FlagsAreTheNamesLlvmReadobjPrints) {
    CoffBuilder builder;
    builder.characteristics = 0xFFFF;
    // Every bit outside the alignment, with each of the sixteen alignment values, and none.
    for (uint32_t align = 0; align < 16; ++align)
        builder.sections.push_back({".data", 0, 0, {}, {}, 0xFF0FFFFF | align << 20});
    builder.sections.push_back({".bss", 0, 0, {}, {}, 0});
    const ScratchFile file(builder.Build());
    const ReadBack back(file.Path(), Readobj());
    ASSERT_EQ(back.View().sections.size(), 17u);
    // A flag table that named nothing would agree with an empty list: llvm-readobj lists all.
    EXPECT_EQ(back.View().header.flags.size(), FileCharacteristicFlags().size());
    Mismatches mismatches;
    CompareFlags(back.View(), mismatches);
}

TEST(ConstantNames, SymbolValuesAreTheOnesLlvmReadobjNames) {
    CoffBuilder builder;
    builder.sections.push_back({".text", 0, 0, Bytes(4), {}, 0x60000020});
    // Every storage class, each base type and complex type among them.
    for (uint32_t value = 0; value < 256; ++value) {
        builder.symbols.push_back({"s" + std::to_string(value),
                                   0,
                                   0,
                                   static_cast<uint16_t>(value & 0x3F),
                                   static_cast<uint8_t>(value),
                                   {}});
    }
    // Weak externals searching every way and a few more, and section definitions with each
    // selection: llvm-readobj decodes their auxiliary records.
    for (uint32_t search = 0; search < 8; ++search) {
        AuxRecord aux{};
        aux[4] = static_cast<uint8_t>(search); // Characteristics, after TagIndex
        builder.symbols.push_back({"w" + std::to_string(search), 0, 0, 0, 0x69, {aux}});
    }
    for (uint32_t selection = 0; selection < 10; ++selection) {
        AuxRecord aux = SectionAux(4);
        aux[14] = static_cast<uint8_t>(selection); // after Length, counts, CheckSum and Number
        builder.symbols.push_back({".text", 0, 1, 0, 3, {aux}});
    }
    const ScratchFile file(builder.Build());
    const ReadBack back(file.Path(), Readobj());
    const readobj::ReadobjView& view = back.View();
    ASSERT_EQ(view.symbols.size(), 256u + 8 + 10);
    size_t decoded = 0;
    for (const readobj::Symbol& symbol : view.symbols)
        decoded += symbol.aux.size();
    EXPECT_EQ(decoded, 8u + 10);
    Mismatches mismatches;
    CompareSymbols(view, mismatches);
}

// What an assembler writes for real code, ARM64EC included (LLVM 14 writes it as ARM64).
TEST(ConstantNames, AssembledRelocationsAreNamedAsLlvmReadobjNamesThem) {
    struct Case {
        const char* triple;
        const char* source; // in tests/data/src/relocations
        int llvmVersion;    // 0: the default release
        uint16_t machine;
        size_t types; // how many different types it holds
    };
    const Case cases[] = {
        {"x86_64", "x86_64.s", 0, 0x8664, 6},     {"i686", "i686.s", 0, 0x014C, 5},
        {"thumbv7", "thumbv7.s", 0, 0x01C4, 8},   {"aarch64", "aarch64.s", 0, 0xAA64, 15},
        {"arm64ec", "aarch64.s", 16, 0xA641, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triple);
        const std::string assembler =
            c.llvmVersion == 0 ? "llvm-mc" : "llvm-mc-" + std::to_string(c.llvmVersion);
        const ScratchFile object(Bytes{});
        const testing_process::CommandOutput assembled = testing_process::RunCommand(
            assembler + " -filetype=obj -triple=" + c.triple + "-pc-windows-msvc " +
            testing_process::Quote(fs::path(TARNWICK_TEST_DATA) / "src/relocations" / c.source) +
            " -o " + testing_process::Quote(object.Path()));
        ASSERT_EQ(assembled.status, 0) << assembler << ": " << assembled.err;
        const ReadBack back(object.Path(), Readobj(c.llvmVersion));
        ASSERT_EQ(back.View().header.machine, c.machine);
        std::set<uint32_t> types;
        for (const readobj::Section& section : back.View().sections) {
            for (const readobj::Relocation& r : section.relocations)
                types.insert(r.type);
        }
        EXPECT_EQ(types.size(), c.types);
        Mismatches mismatches;
        CompareRelocations(back.View(), mismatches);
    }
}

// The objects compilers and assemblers wrote, with the relocations real code has.
TEST(ConstantNames, RealObjectsReadAsLlvmReadobjReadsThem) {
    const fs::path data = TARNWICK_TEST_DATA;
    std::vector<fs::path> files;
    for (const fs::path& folder : {data, data / "foreign"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".obj" || entry.path().extension() == ".o")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 15u) << "objects missing from " << data;
    size_t relocations = 0;
    std::set<uint32_t> machines;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const ReadBack back(file, Readobj());
        Mismatches mismatches;
        CompareRelocations(back.View(), mismatches);
        CompareFlags(back.View(), mismatches);
        CompareSymbols(back.View(), mismatches);
        for (const readobj::Section& section : back.View().sections)
            relocations += section.relocations.size();
        machines.insert(back.View().header.machine);
    }
    EXPECT_GE(relocations, 150u);
    EXPECT_EQ(machines, (std::set<uint32_t>{0x014C, 0x01C4, 0x8664, 0xAA64}));
}

// ---------------------------------------------------------------------------------------------
// What no tool here prints

TEST(ConstantNames, RelocationFamiliesOfOtherProcessors) {
    struct Case {
        uint16_t machine;
        uint16_t type;
        std::string_view name; // empty: the family does not name the type
    };
    const Case cases[] = {
        // MIPS, every machine value of the family.
        {0x0160, 0x0000, "IMAGE_REL_MIPS_ABSOLUTE"},
        {0x0162, 0x0004, "IMAGE_REL_MIPS_REFHI"},
        {0x0166, 0x0005, "IMAGE_REL_MIPS_REFLO"},
        {0x0168, 0x000E, "IMAGE_REL_MIPS_TOKEN"},
        {0x0169, 0x0022, "IMAGE_REL_MIPS_REFWORDNB"},
        {0x0266, 0x0010, "IMAGE_REL_MIPS_JMPADDR16"},
        {0x0366, 0x000D, "IMAGE_REL_MIPS_SECRELHI"},
        {0x0466, 0x0025, "IMAGE_REL_MIPS_PAIR"},
        {0x0166, 0x0008, ""},
        {0x0166, 0x0024, ""},
        // SuperH: the SH-5 media types share the numbering.
        {0x01A2, 0x0002, "IMAGE_REL_SH3_DIRECT32"},
        {0x01A3, 0x000C, "IMAGE_REL_SH3_STARTOF_SECTION"},
        {0x01A6, 0x0012, "IMAGE_REL_SH3_TOKEN"},
        {0x01A8, 0x0013, "IMAGE_REL_SHM_PCRELPT"},
        {0x01A8, 0x0018, "IMAGE_REL_SHM_PAIR"},
        {0x01A8, 0x8000, "IMAGE_REL_SHM_NOMODE"},
        {0x01A6, 0x0019, ""},
        // PowerPC: a type with a flag bit above the low byte is not one constant.
        {0x01F0, 0x0006, "IMAGE_REL_PPC_REL24"},
        {0x01F1, 0x0012, "IMAGE_REL_PPC_PAIR"},
        {0x01F2, 0x0016, "IMAGE_REL_PPC_TOKEN"},
        {0x01F0, 0x0008, "IMAGE_REL_PPC_TOCREL16"},
        {0x01F0, 0x0106, ""},
        {0x01F0, 0x0017, ""},
        // IA64.
        {0x0200, 0x0006, "IMAGE_REL_IA64_PCREL21B"},
        {0x0200, 0x001A, "IMAGE_REL_IA64_IMMGPREL64"},
        {0x0200, 0x001F, "IMAGE_REL_IA64_ADDEND"},
        {0x0200, 0x000F, ""},
        {0x0200, 0x001D, ""},
        // M32R.
        {0x9041, 0x0003, "IMAGE_REL_M32R_ADDR24"},
        {0x9041, 0x000B, "IMAGE_REL_M32R_PAIR"},
        {0x9041, 0x000E, "IMAGE_REL_M32R_TOKEN"},
        {0x9041, 0x000F, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelocationTypeConstant(c.machine, c.type), c.name)
            << "machine " << Hex(c.machine) << " type " << Hex(c.type);
    }
}

TEST(ConstantNames, MachinesSharingAFamilyNameTypesAlike) {
    const std::pair<uint16_t, uint16_t> sharing[] = {
        {0x01C0, 0x01C4}, // ARM as ARMNT
        {0x01C2, 0x01C4}, // Thumb as ARMNT
        {0xA64E, 0xAA64}, // ARM64X as ARM64
    };
    for (const auto& [machine, like] : sharing) {
        for (uint32_t type = 0; type < 0x10000; ++type) {
            ASSERT_EQ(RelocationTypeConstant(machine, static_cast<uint16_t>(type)),
                      RelocationTypeConstant(like, static_cast<uint16_t>(type)))
                << "machine " << Hex(machine) << " type " << Hex(type);
        }
    }
}

TEST(ConstantNames, MachinesWithoutARelocationFamilyNameNothing) {
    const uint16_t machines[] = {
        0x0000,                 // unknown
        0x0184,                 // Alpha
        0x0284,                 // Alpha64
        0x01D3,                 // AM33
        0x0EBC,                 // EBC
        0x5032, 0x5064, 0x5128, // RISC-V
        0x6232, 0x6264,         // LoongArch
        0xFFFF,
    };
    for (const uint16_t machine : machines) {
        for (uint32_t type = 0; type < 0x10000; ++type) {
            ASSERT_EQ(RelocationTypeConstant(machine, static_cast<uint16_t>(type)), "")
                << "machine " << Hex(machine) << " type " << Hex(type);
        }
    }
}

TEST(ConstantNames, ImportMemberTypes) {
    const std::string_view types[] = {"IMPORT_OBJECT_CODE", "IMPORT_OBJECT_DATA",
                                      "IMPORT_OBJECT_CONST", ""};
    for (uint16_t type = 0; type < std::size(types); ++type)
        EXPECT_EQ(ImportTypeConstant(type), types[type]) << type;
    const std::string_view nameTypes[] = {
        "IMPORT_OBJECT_ORDINAL",        "IMPORT_OBJECT_NAME",
        "IMPORT_OBJECT_NAME_NO_PREFIX", "IMPORT_OBJECT_NAME_UNDECORATE",
        "IMPORT_OBJECT_NAME_EXPORTAS",  ""};
    for (uint16_t nameType = 0; nameType < std::size(nameTypes); ++nameType)
        EXPECT_EQ(ImportNameTypeConstant(nameType), nameTypes[nameType]) << nameType;
    EXPECT_EQ(ImportTypeConstant(0xFFFF), "");
    EXPECT_EQ(ImportNameTypeConstant(0xFFFF), "");
}

// The type word's bits above the six that name a type are not read.
TEST(ConstantNames, SymbolTypesReadOnlyTheirBits) {
    EXPECT_EQ(SymbolBaseTypeConstant(0xFFF4), "IMAGE_SYM_TYPE_INT");
    EXPECT_EQ(SymbolComplexTypeConstant(0xFFF4), "IMAGE_SYM_DTYPE_ARRAY");
    EXPECT_EQ(SymbolComplexTypeConstant(0xFFCF), "IMAGE_SYM_DTYPE_NULL");
    EXPECT_EQ(SymbolBaseTypeConstant(0x0020), "IMAGE_SYM_TYPE_NULL");
    EXPECT_EQ(SymbolComplexTypeConstant(0x0020), "IMAGE_SYM_DTYPE_FUNCTION");
}

} // namespace
