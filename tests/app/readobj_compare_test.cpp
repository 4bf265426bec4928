// The structure dump of real object files, checked against llvm-readobj: every header, section,
// relocation and symbol value the tree shows must be the value llvm-readobj reads from the same
// file. The objects were written by clang and by the mingw-w64 GCC (tests/data/make-fixtures.sh)
// or taken from the mingw-w64 runtime archives (tests/data/foreign/); big objects come from GNU
// as and LLVM, short import members from llvm-dlltool and lld-link (tests/data/anonymous/).
// Objects for Windows on ARM are compiled at test time too (tests/data/make-machine-objects.sh),
// by clang 14 and, for ARM64EC, clang 16, whose llvm-readobj-16 reads them.
#include "support/meaning_check.h"
#include "support/readobj_view.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Running the two programs

using Output = testing_process::CommandOutput;
using testing_process::Quote;
using namespace readobj;

Output RunDump(const fs::path& file) {
    return testing_process::RunCommand(std::string(TARNWICK_BINARY) + " --dump " + Quote(file));
}

std::string Hex(uint64_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
}

// ---------------------------------------------------------------------------------------------
// The dump: one node per line, two spaces per level, bytes escaped as \xNN

struct DumpNode {
    std::string label;
    std::vector<DumpNode> children;
};

std::string Unescape(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::from_chars(text.data() + i + 2, text.data() + i + 4, byte, 16).ptr ==
                text.data() + i + 4) {
            plain.push_back(static_cast<char>(byte));
            i += 3;
        } else {
            plain.push_back(text[i]);
        }
    }
    return plain;
}

// Returns a node without a label whose children are the top-level nodes.
DumpNode ParseDump(const std::string& text) {
    DumpNode root;
    std::vector<DumpNode*> path{&root};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        const size_t spaces = std::min(line.find_first_not_of(' '), line.size());
        // A label may itself begin with a space; a node is at most one level below the last.
        const size_t depth = std::min(spaces / 2, path.size() - 1);
        path.resize(depth + 1);
        path.back()->children.push_back({Unescape(line.substr(2 * depth)), {}});
        path.push_back(&path.back()->children.back());
    }
    return root;
}

// Compares the labels of `node`'s children with `expected`, one by one.
void ExpectChildLabels(const DumpNode& node, const std::vector<std::string>& expected) {
    for (size_t i = 0; i < std::max(node.children.size(), expected.size()); ++i) {
        if (i >= node.children.size()) {
            ADD_FAILURE() << "under \"" << node.label << "\": missing \"" << expected[i] << "\"";
        } else if (i >= expected.size()) {
            ADD_FAILURE() << "under \"" << node.label << "\": unexpected \""
                          << node.children[i].label << "\"";
        } else {
            const std::string& shown = node.children[i].label;
            const std::string& readobj = expected[i];
            EXPECT_EQ(shown, readobj) << "child " << i << " of \"" << node.label << "\"";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The file's own bytes, for what llvm-readobj does not print: the auxiliary records in full and
// the string table.

class FileBytes {
public:
    explicit FileBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t Size() const { return m_bytes.size(); }
    uint32_t U8(uint64_t offset) const {
        return offset < m_bytes.size() ? static_cast<uint8_t>(m_bytes[offset]) : 0;
    }
    uint32_t U16(uint64_t offset) const { return U8(offset) | U8(offset + 1) << 8; }
    uint32_t U32(uint64_t offset) const { return U16(offset) | U16(offset + 2) << 16; }
    // Text from `offset` up to the first NUL, at most `limit` bytes, never past the end.
    std::string Text(uint64_t offset, uint64_t limit) const {
        if (offset >= m_bytes.size())
            return {};
        const std::string_view rest = std::string_view(m_bytes).substr(offset, limit);
        return std::string(rest.substr(0, rest.find('\0')));
    }

private:
    std::string m_bytes;
};

// A symbol table record read from the file: 18 bytes, or 20 in a big object, whose section
// number is 32 bits wide.
struct RawRecord {
    uint64_t offset = 0;
    std::string shortName;   // the first 8 bytes up to the first NUL
    bool longName = false;   // the first four bytes are zero: the name is in the string table
    uint32_t nameOffset = 0; // then: its offset in the string table
    uint32_t value = 0;
    int32_t section = 0;
    uint32_t type = 0;
    uint32_t storageClass = 0;
    uint32_t auxCount = 0;
};

RawRecord ReadRecord(const FileBytes& file, uint64_t offset, uint32_t recordSize) {
    const bool big = recordSize == 20;
    RawRecord r;
    r.offset = offset;
    r.shortName = file.Text(offset, 8);
    r.longName = file.U32(offset) == 0;
    r.nameOffset = file.U32(offset + 4);
    r.value = file.U32(offset + 8);
    r.section = big ? static_cast<int32_t>(file.U32(offset + 12))
                    : static_cast<int16_t>(file.U16(offset + 12));
    const uint64_t rest = offset + (big ? 16 : 14);
    r.type = file.U16(rest);
    r.storageClass = file.U8(rest + 2);
    r.auxCount = file.U8(rest + 3);
    return r;
}

// A big object starts with Sig1 0, Sig2 0xFFFF; llvm-readobj has read it as one when it printed
// an object, not an import member.
bool IsBigObject(const FileBytes& file) {
    return file.U16(0) == 0 && file.U16(2) == 0xFFFF;
}

// ---------------------------------------------------------------------------------------------
// Labels the dump must show

// The names shown for the machines of the objects compared here.
const char* MachineName(uint32_t machine) {
    switch (machine) {
    case 0x14C:
        return "x86";
    case 0x8664:
        return "x64";
    case 0x1C4:
        return "ARMNT";
    case 0xAA64:
        return "ARM64";
    case 0xA641:
        return "ARM64EC";
    default:
        return nullptr;
    }
}

std::string MachineLabel(uint32_t machine) {
    const char* name = MachineName(machine);
    if (name == nullptr) {
        ADD_FAILURE() << "no display name known here for machine 0x" << Hex(machine);
        name = "?";
    }
    return "Machine -- 0x" + Hex(machine) + "(" + name + ")";
}

const char* TypeName(uint32_t type) {
    return type == 0x20 ? "Function" : type == 0 ? "Not Function" : "UNKNOW";
}

const char* StorageClassName(uint32_t storageClass) {
    switch (storageClass) {
    case 2:
        return "External";
    case 3:
        return "STATIC";
    case 6:
        return "LABEL";
    case 0x65:
        return "FUNCTION";
    case 0x67:
        return "FILE";
    default:
        return "UNKNOW";
    }
}

std::vector<std::string> SymbolFieldLabels(uint32_t value, int32_t section, uint32_t type,
                                           uint32_t storageClass, uint32_t auxCount) {
    return {"Value --  0x" + Hex(value),
            "SectionNumber --  0x" + Hex(static_cast<uint32_t>(section)),
            "Type --  0x" + Hex(type) + "(" + TypeName(type) + ")",
            "StorageClass --  0x" + Hex(storageClass) + "(" + StorageClassName(storageClass) + ")",
            "NumberOfAuxSymbols -- 0x" + Hex(auxCount)};
}

struct ExpectedNode {
    std::string label;
    std::vector<std::string> fields;
};

// ---------------------------------------------------------------------------------------------
// The comparison of one file

class ReadobjCompare {
public:
    ReadobjCompare(const fs::path& file, const ReadobjView& readobj, const DumpNode& dump)
        : m_file(file), m_readobj(readobj), m_dump(dump) {}

    void Run() {
        ASSERT_EQ(m_dump.children.size(), 1u) << "one root node";
        const DumpNode& coff = m_dump.children[0];
        EXPECT_EQ(coff.label, "COFF");
        const std::vector<std::string> topLevel{"Header", "Optheader", "Sections", "Symbols",
                                                "Strings"};
        ASSERT_EQ(coff.children.size(), topLevel.size());
        for (size_t i = 0; i < topLevel.size(); ++i)
            ASSERT_EQ(coff.children[i].label, topLevel[i]);
        EXPECT_TRUE(coff.children[1].children.empty()) << "Optheader has no children";
        EXPECT_TRUE(coff.children[4].children.empty()) << "Strings has no children";

        CompareHeader(coff.children[0]);
        CompareSections(coff.children[2]);
        CompareSymbols(coff.children[3]);
    }

private:
    void CompareHeader(const DumpNode& node) {
        SCOPED_TRACE("Header");
        const FileHeader& h = m_readobj.header;
        if (m_bigObject) {
            // llvm-readobj prints no Version, class id, SizeOfData, Flags or metadata fields.
            ExpectChildLabels(
                node, {"Sig1 -- 0x0", "Sig2 -- 0xffff", "Version -- 0x" + Hex(m_fileBytes.U16(4)),
                       MachineLabel(h.machine), "TimeDateStamp -- 0x" + Hex(h.timeDateStamp),
                       "ClassID -- {D1BAA1C7-BAEE-4BA9-AF20-FAF66AA4DCB8}",
                       "SizeOfData -- 0x" + Hex(m_fileBytes.U32(28)),
                       "Flags -- 0x" + Hex(m_fileBytes.U32(32)),
                       "MetaDataSize -- 0x" + Hex(m_fileBytes.U32(36)),
                       "MetaDataOffset -- 0x" + Hex(m_fileBytes.U32(40)),
                       "NumberOfSections -- 0x" + Hex(h.sectionCount),
                       "PointerToSymbolTable -- 0x" + Hex(h.pointerToSymbolTable),
                       "NumberOfSymbols -- 0x" + Hex(h.symbolCount)});
            return;
        }
        ExpectChildLabels(node,
                          {MachineLabel(h.machine), "NumberOfSections -- 0x" + Hex(h.sectionCount),
                           "TimeDateStamp -- 0x" + Hex(h.timeDateStamp),
                           "PointerToSymbolTable -- 0x" + Hex(h.pointerToSymbolTable),
                           "NumberOfSymbols -- 0x" + Hex(h.symbolCount),
                           "SizeOfOptionalHeader -- 0x" + Hex(h.optionalHeaderSize),
                           "Characteristics -- 0x" + Hex(h.characteristics)});
    }

    void CompareSections(const DumpNode& node) {
        const std::vector<Section>& sections = m_readobj.sections;
        EXPECT_EQ(sections.size(), m_readobj.header.sectionCount);
        EXPECT_EQ(node.children.size(), sections.size()) << "section nodes";
        for (size_t i = 0; i < std::min(node.children.size(), sections.size()); ++i) {
            const Section& s = sections[i];
            const DumpNode& shown = node.children[i];
            const std::string label = "[0x" + Hex(i) + "] \"" + s.storedName + "\"";
            SCOPED_TRACE("Sections > " + label);
            EXPECT_EQ(shown.label, label);
            ExpectChildLabels(shown, {"VirtualSize -- 0x" + Hex(s.virtualSize),
                                      "VirtualAddress -- 0x" + Hex(s.virtualAddress),
                                      "SizeOfRawData -- 0x" + Hex(s.rawDataSize),
                                      "PointerToRawData -- 0x" + Hex(s.pointerToRawData),
                                      "PointerToRelocations -- 0x" + Hex(s.pointerToRelocations),
                                      "PointerToLinenumbers -- 0x" + Hex(s.pointerToLineNumbers),
                                      "NumberOfRelocations -- 0x" + Hex(s.relocationCount),
                                      "NumberOfLinenumbers -- 0x" + Hex(s.lineNumberCount),
                                      "Characteristics -- 0x" + Hex(s.characteristics)});
            EXPECT_EQ(s.relocations.size(), s.relocationCount) << "llvm-readobj's relocation list";
            if (shown.children.size() > 6)
                CompareRelocations(shown.children[6], s.relocations);
        }
    }

    void CompareRelocations(const DumpNode& node, const std::vector<Relocation>& relocations) {
        std::vector<std::string> labels;
        for (size_t j = 0; j < relocations.size(); ++j)
            labels.push_back("[0x" + Hex(j) + "]" + relocations[j].symbol);
        ExpectChildLabels(node, labels);
        for (size_t j = 0; j < std::min(node.children.size(), relocations.size()); ++j) {
            const Relocation& r = relocations[j];
            SCOPED_TRACE("relocation " + labels[j]);
            ExpectChildLabels(node.children[j], {"VirtualAddress -- 0x" + Hex(r.offset),
                                                 "SymbolTableIndex -- 0x" + Hex(r.symbolIndex),
                                                 "Type -- 0x" + Hex(r.type)});
        }
    }

    // One record of the symbol table, with what the walk over the records needs to know of it.
    struct Record {
        RawRecord raw;
        const Symbol* symbol = nullptr; // set for a symbol, null for an auxiliary record

        uint32_t AuxCount() const { return symbol ? symbol->auxCount : raw.auxCount; }
    };

    // The name the viewer gives a record: a symbol's name as llvm-readobj resolved it, or for an
    // auxiliary record read as a symbol, its short name or the text in the string table.
    std::string NameOf(const Record& record) const {
        if (record.symbol != nullptr)
            return record.symbol->name;
        if (!record.raw.longName)
            return record.raw.shortName;
        const uint64_t strings = uint64_t{m_readobj.header.pointerToSymbolTable} +
                                 m_recordSize * uint64_t{m_readobj.header.symbolCount};
        const uint64_t at = (strings + record.raw.nameOffset) & 0xFFFFFFFF;
        return m_fileBytes.Text(at, UINT64_MAX);
    }

    std::vector<Record> Records() const {
        std::vector<Record> records;
        const uint64_t table = m_readobj.header.pointerToSymbolTable;
        auto raw = [&](size_t index) {
            return ReadRecord(m_fileBytes, table + m_recordSize * index, m_recordSize);
        };
        for (const Symbol& symbol : m_readobj.symbols) {
            const size_t index = records.size();
            records.push_back({raw(index), &symbol});
            CheckRecordReading(records.back());
            for (uint32_t a = 0; a < symbol.auxCount; ++a)
                records.push_back({raw(index + 1 + a), nullptr});
            CheckAuxReading(symbol, records, index);
        }
        return records;
    }

    // The file bytes read here must agree with llvm-readobj wherever it prints them: they give
    // the expected values of auxiliary records, which llvm-readobj decodes by their kind.
    static void CheckRecordReading(const Record& record) {
        const Symbol& s = *record.symbol;
        SCOPED_TRACE("reading symbol " + s.name + " at 0x" + Hex(record.raw.offset));
        EXPECT_EQ(record.raw.value, s.value);
        EXPECT_EQ(record.raw.section, s.section);
        EXPECT_EQ(record.raw.type, s.type);
        EXPECT_EQ(record.raw.storageClass, s.storageClass);
        EXPECT_EQ(record.raw.auxCount, s.auxCount);
    }

    void CheckAuxReading(const Symbol& symbol, const std::vector<Record>& records,
                         size_t index) const {
        for (size_t a = 0; a < symbol.aux.size() && index + 1 + a < records.size(); ++a) {
            const ReadobjNode& aux = *symbol.aux[a];
            const uint64_t at = records[index + 1 + a].raw.offset;
            SCOPED_TRACE("reading " + aux.key + " of " + symbol.name + " at 0x" + Hex(at));
            if (aux.key == "AuxSectionDef") {
                EXPECT_EQ(m_fileBytes.U32(at), U32In(aux.Get("Length")));
                EXPECT_EQ(m_fileBytes.U16(at + 4), U32In(aux.Get("RelocationCount")));
                EXPECT_EQ(m_fileBytes.U16(at + 6), U32In(aux.Get("LineNumberCount")));
                EXPECT_EQ(m_fileBytes.U32(at + 8), U32In(aux.Get("Checksum")));
                // A big object keeps the high half of the number in bytes 16-17.
                const uint32_t high = m_bigObject ? m_fileBytes.U16(at + 16) << 16 : 0;
                EXPECT_EQ(m_fileBytes.U16(at + 12) | high, U32In(aux.Get("Number")));
                EXPECT_EQ(m_fileBytes.U8(at + 14), U32In(aux.Get("Selection")));
            } else if (aux.key == "AuxFunctionDef") {
                EXPECT_EQ(m_fileBytes.U32(at), U32In(aux.Get("TagIndex")));
                EXPECT_EQ(m_fileBytes.U32(at + 4), U32In(aux.Get("TotalSize")));
                EXPECT_EQ(m_fileBytes.U32(at + 8), U32In(aux.Get("PointerToLineNumber")));
                EXPECT_EQ(m_fileBytes.U32(at + 12), U32In(aux.Get("PointerToNextFunction")));
            } else if (aux.key == "AuxWeakExternal") {
                EXPECT_EQ(m_fileBytes.U32(at), U32In(aux.Get("Linked")));
                EXPECT_EQ(m_fileBytes.U32(at + 4), U32In(aux.Get("Search")));
            } else if (aux.key == "AuxFileRecord") {
                // One record for the whole name, held in all the auxiliary records.
                std::string name;
                for (uint64_t i = 0; i < m_recordSize * uint64_t{symbol.auxCount}; ++i)
                    name.push_back(static_cast<char>(m_fileBytes.U8(at + i)));
                name.erase(name.find_last_not_of('\0') + 1);
                EXPECT_EQ(name, aux.Get("FileName"));
            }
        }
    }

    // What the tree must show under "Symbols": one node per record, except the second and later
    // records of a long .file name. A record's label depends on the record before it, whatever
    // that one is: after a "."-named record with one auxiliary record (a section definition, or
    // a short .file name) it is the record's first four bytes; after a .file symbol with several
    // auxiliary records, the whole file name.
    std::vector<ExpectedNode> ExpectedSymbolNodes(const std::vector<Record>& records) const {
        std::vector<ExpectedNode> nodes;
        for (size_t i = 0; i < records.size(); ++i) {
            const Record& record = records[i];
            const Record* previous = i == 0 ? nullptr : &records[i - 1];
            ExpectedNode node;
            size_t skip = 0;
            if (previous != nullptr && previous->AuxCount() == 1 &&
                NameOf(*previous).starts_with(".")) {
                node.label = "0x" + Hex(m_fileBytes.U32(record.raw.offset)) + " ";
            } else if (previous != nullptr && previous->AuxCount() >= 2 &&
                       NameOf(*previous) == ".file") {
                const uint32_t count = previous->AuxCount();
                node.label = "[0x" + Hex(i) + "]" +
                             m_fileBytes.Text(record.raw.offset, m_recordSize * count);
                skip = count - 1;
            } else {
                node.label = "[0x" + Hex(i) + "]" + NameOf(record);
            }
            if (record.symbol != nullptr) {
                const Symbol& s = *record.symbol;
                node.fields =
                    SymbolFieldLabels(s.value, s.section, s.type, s.storageClass, s.auxCount);
            } else {
                const RawRecord& r = record.raw;
                node.fields =
                    SymbolFieldLabels(r.value, r.section, r.type, r.storageClass, r.auxCount);
            }
            nodes.push_back(std::move(node));
            i += skip;
        }
        return nodes;
    }

    void CompareSymbols(const DumpNode& node) {
        const std::vector<Record> records = Records();
        EXPECT_EQ(records.size(), m_readobj.header.symbolCount) << "symbol table records";
        const std::vector<ExpectedNode> expected = ExpectedSymbolNodes(records);
        std::vector<std::string> labels;
        for (const ExpectedNode& e : expected)
            labels.push_back(e.label);
        ExpectChildLabels(node, labels);
        for (size_t i = 0; i < std::min(node.children.size(), expected.size()); ++i) {
            SCOPED_TRACE("Symbols > " + expected[i].label);
            ExpectChildLabels(node.children[i], expected[i].fields);
        }
    }

    const fs::path& m_file;
    const ReadobjView& m_readobj;
    const DumpNode& m_dump;
    FileBytes m_fileBytes{m_file};
    bool m_bigObject = IsBigObject(m_fileBytes);
    uint32_t m_recordSize = m_bigObject ? 20 : 18;
};

// A short import member: llvm-readobj prints its import type, its name type and the symbols it
// makes of the stored name ("__imp_" and the name itself); the DLL name it does not print, so
// that one comes from the file's bytes after the symbol name.
void CompareImportMember(const fs::path& file, const ReadobjNode& readobj, const DumpNode& dump) {
    ASSERT_EQ(dump.children.size(), 1u) << "one root node";
    const DumpNode& coff = dump.children[0];
    ASSERT_EQ(coff.children.size(), 3u) << "Header, SymbolName, DllName";
    const FileBytes bytes(file);
    const std::string& importSymbol = readobj.Get("Symbol");
    ASSERT_TRUE(importSymbol.starts_with("__imp_")) << importSymbol;
    const std::string stored = importSymbol.substr(6);
    EXPECT_EQ(bytes.Text(20, UINT64_MAX), stored);
    const DumpNode& header = coff.children[0];
    ASSERT_EQ(header.children.size(), 10u);
    EXPECT_EQ(header.children[3].label, MachineLabel(bytes.U16(6)));
    const auto bits = [&](const DumpNode& node) {
        const size_t open = node.label.find('(');
        return node.label.substr(open + 1, node.label.size() - open - 2);
    };
    EXPECT_EQ(bits(header.children[7]), readobj.Get("Type"));
    EXPECT_EQ(bits(header.children[8]), readobj.Get("Name type"));
    EXPECT_EQ(coff.children[1].label, "SymbolName -- \"" + stored + "\"");
    EXPECT_EQ(coff.children[2].label,
              "DllName -- \"" + bytes.Text(20 + stored.size() + 1, UINT64_MAX) + "\"");
}

// What --explain says each value means, against the names llvm-readobj prints for it.
void ExpectMeaningsOfReadobj(const fs::path& file, const ReadobjNode& readobj) {
    const Output explained = testing_process::RunCommand(std::string(TARNWICK_BINARY) +
                                                         " --dump --explain " + Quote(file));
    ASSERT_EQ(explained.status, 0) << explained.err;
    std::vector<std::string> lines;
    std::istringstream in(explained.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_GT(ExpectMeaningsAgree(lines, 0, readobj), 0u) << file;
}

// ---------------------------------------------------------------------------------------------
// The fixture files

std::vector<std::string> FixtureFiles() {
    std::vector<std::string> files;
    const fs::path data = TARNWICK_TEST_DATA;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(data, error)) {
        if (entry.path().extension() == ".obj")
            files.push_back(entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(data / "foreign", error)) {
        if (entry.path().extension() == ".o")
            files.push_back("foreign/" + entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(data / "anonymous", error)) {
        if (entry.path().extension() == ".obj")
            files.push_back("anonymous/" + entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}

class ReadobjCompareTest : public ::testing::TestWithParam<std::string> {};

// `readobj`: the llvm-readobj to read `file` with, the installed one when not given.
void CompareWithReadobj(const fs::path& file, std::optional<std::string> readobj = std::nullopt) {
    if (!readobj)
        readobj = ReadobjProgram();
    ASSERT_TRUE(readobj) << "llvm-readobj not found: install the Debian package llvm";

    const Output reference = RunReadobj(*readobj, file);
    ASSERT_EQ(reference.status, 0) << "llvm-readobj cannot read " << file;
    const ReadobjNode tree = ParseReadobj(reference.out); // the view points into it
    const Output dump = RunDump(file);
    if (tree.Get("Format").starts_with("COFF-import-file")) {
        ASSERT_EQ(dump.status, 0);
        CompareImportMember(file, tree, ParseDump(dump.out));
        return;
    }
    const ReadobjView view = ViewOf(tree);
    ASSERT_EQ(dump.status, 0) << "an object of machine 0x" << Hex(view.header.machine);
    ReadobjCompare(file, view, ParseDump(dump.out)).Run();
    ExpectMeaningsOfReadobj(file, tree);
}

TEST_P(ReadobjCompareTest, DumpShowsWhatLlvmReadobjReads) {
    CompareWithReadobj(fs::path(TARNWICK_TEST_DATA) / GetParam());
}

// LLVM writes a big object only past 65,279 sections, so the test build writes one.
TEST(ReadobjCompareLlvmBigObject, DumpShowsWhatLlvmReadobjReads) {
    CompareWithReadobj(TARNWICK_LLVM_BIGOBJ);
}
// As clang-cl writes it: a time stamp where a file header keeps its symbol table pointer.
TEST(ReadobjCompareLlvmBigObject, StampedAsClangClWritesIt) {
    CompareWithReadobj(TARNWICK_LLVM_STAMPED_BIGOBJ);
}

// Compiled for Windows on ARM by today's compilers when the tests run.
TEST(ReadobjCompareMachines, Arm64AndArmNtFromClang14) {
    for (const char* file : {"clang-arm64-comdat.obj", "clang-armnt-comdat.obj"}) {
        SCOPED_TRACE(file);
        CompareWithReadobj(fs::path(TARNWICK_MACHINE_OBJECTS) / file);
    }
}
// LLVM 14 reads no ARM64EC object: LLVM 16 writes and reads these.
TEST(ReadobjCompareMachines, Arm64ECFromClang16) {
    const char* readobj16 = "/usr/bin/llvm-readobj-16";
    ASSERT_EQ(::access(readobj16, X_OK), 0) << "install the Debian package llvm-16";
    for (const char* file : {"clang16-arm64ec.obj", "clang16-arm64ec-comdat.obj"}) {
        SCOPED_TRACE(file);
        CompareWithReadobj(fs::path(TARNWICK_MACHINE_OBJECTS) / file, readobj16);
    }
}

// An object refused for its Machine alone (0x8665, no machine type's): the x64 sample in every
// other byte, which is shown.
TEST(ReadobjCompareRefused, AnObjectOfNoMachineTypeIsNotShown) {
    const fs::path data = TARNWICK_TEST_DATA;
    const FileBytes refused(data / "refused/unknown-machine.obj");
    const FileBytes sample(data / "clang-x64.obj");
    ASSERT_EQ(refused.Size(), sample.Size());
    EXPECT_EQ(refused.U16(0), 0x8665u);
    for (uint64_t at = 2; at < sample.Size(); ++at)
        ASSERT_EQ(refused.U8(at), sample.U8(at)) << "byte 0x" << Hex(at);

    const Output dump = RunDump(data / "refused/unknown-machine.obj");
    EXPECT_EQ(dump.status, 3);
    EXPECT_EQ(dump.out, "");
    EXPECT_EQ(RunDump(data / "clang-x64.obj").status, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadobjCompareTest, ::testing::ValuesIn(FixtureFiles()),
                         TestName);

// Guards the table above against a moved data folder: without files it would check nothing.
TEST(ReadobjCompareFixtures, AreAllThere) {
    const std::vector<std::string> files = FixtureFiles();
    const std::set<std::string> present(files.begin(), files.end());
    for (const char* expected :
         {"clang-x64.obj", "clang-x86.obj", "clang-x64-longname.obj", "clang-arm64.obj",
          "clang-thumb.obj", "mingw-x64.obj", "mingw-x64-g.obj", "mingw-x86.obj"})
        EXPECT_TRUE(present.count(expected)) << expected << " in " << TARNWICK_TEST_DATA;
    EXPECT_GE(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.starts_with("foreign/"); }),
              6);
    for (const char* expected :
         {"anonymous/mingw-x64-bigobj.obj", "anonymous/dlltool-x64-name-hint.obj",
          "anonymous/lld-link-x64-name.obj"})
        EXPECT_TRUE(present.count(expected)) << expected << " in " << TARNWICK_TEST_DATA;
}

} // namespace
