// Which node holds a byte, checked against the ranges the tree itself gives: for every byte of
// real objects and libraries, and of objects whose tables overlap, the node found must hold the
// byte and no node of the tree may hold it with a smaller range. The test walks the whole tree to
// know; the source must not.
#include "structure/depth_first_walk.h"
#include "structure/library_structure.h"
#include "structure/node_source.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace structure;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

coff::ImageView View(const Bytes& bytes) {
    return {bytes.data(), static_cast<uint32_t>(bytes.size())};
}

bool Holds(const ByteRange& range, uint32_t offset) {
    return range.first <= offset && offset - uint64_t{range.first} < range.count;
}

// For every byte of the image, the smallest range of any node that holds it.
std::vector<uint64_t> SmallestRanges(const NodeSource& source, uint32_t size) {
    std::vector<uint64_t> smallest(size, UINT64_MAX);
    size_t nodes = 0;
    WalkDepthFirst<64>(source, [&](NodeId item, size_t) {
        ++nodes;
        const auto range = source.RangeForItem(item);
        if (range && range->first < size) {
            const uint64_t end = std::min<uint64_t>(uint64_t{range->first} + range->count, size);
            for (uint64_t b = range->first; b < end; ++b)
                smallest[b] = std::min<uint64_t>(smallest[b], range->count);
        }
        return true;
    });
    EXPECT_GT(nodes, 1u);
    return smallest;
}

void ExpectSmallestHolders(const NodeSource& source, uint32_t size) {
    const std::vector<uint64_t> smallest = SmallestRanges(source, size);
    int failures = 0;
    for (uint32_t offset = 0; offset < size && failures < 5; ++offset) {
        const NodeId found = source.NodeAt(offset);
        const auto range = source.RangeForItem(found);
        if (!source.IsValid(found) || !range || !Holds(*range, offset) ||
            range->count != smallest[offset]) {
            ++failures;
            ADD_FAILURE() << std::hex << "byte 0x" << offset << ": node 0x" << found << " frames 0x"
                          << (range ? range->count : 0) << " bytes, the smallest holder 0x"
                          << smallest[offset];
        }
    }
    EXPECT_EQ(source.NodeAt(size), kNoItem);
}

void ExpectObjectSmallestHolders(const Bytes& bytes) {
    CoffStructure object;
    object.Open(View(bytes));
    ExpectSmallestHolders(object, static_cast<uint32_t>(bytes.size()));
}

TEST(NodeAtOffset, EveryByteOfRealObjectsFindsItsSmallestHolder) {
    const std::filesystem::path data(TARNWICK_TEST_DATA);
    for (const char* name :
         {"clang-x64.obj", "clang-x86.obj", "clang-arm64.obj", "clang-x64-comdat.obj",
          "clang-x64-longname.obj", "mingw-x64.obj", "mingw-x64-g.obj", "mingw-x64-longname.obj",
          "mingw-x86.obj", "anonymous/mingw-x64-bigobj.obj", "anonymous/dlltool-x64-name-hint.obj",
          "anonymous/dlltool-x86-noprefix.obj", "anonymous/lld-link-x64-name.obj",
          "foreign/x64-msvcrt-deft.o"}) {
        SCOPED_TRACE(name);
        ExpectObjectSmallestHolders(ReadFile(data / name));
    }
}

// Overwrites the 32-bit little-endian field at `offset`.
void Put32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Tables a damaged or crafted file places over each other: raw data over the file header and
// over part of the symbol table, a relocation table over the section table. The smallest range
// still wins wherever they nest or overlap.
TEST(NodeAtOffset, OverlappingTablesGiveTheSmallestHolder) {
    const Bytes original = ReadFile(std::filesystem::path(TARNWICK_TEST_DATA) / "mingw-x64.obj");
    uint32_t symbols = 0;
    std::memcpy(&symbols, original.data() + 8, 4);
    const size_t section0 = 20, section1 = 60;
    struct Patch {
        size_t at;
        uint32_t value;
    };
    const std::vector<std::vector<Patch>> cases = {
        // Raw data of 30 bytes over the header and the first section header.
        {{section0 + 20, 0}, {section0 + 16, 30}},
        // Raw data over the first two symbol records and part of the third.
        {{section0 + 20, symbols}, {section0 + 16, 40}},
        // Raw data of one byte inside a field.
        {{section0 + 20, 3}, {section0 + 16, 1}},
        // Three relocation entries over the section table.
        {{section1 + 24, 20}, {section1 + 32, 3}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Bytes bytes = original;
        for (const Patch& patch : cases[i]) {
            if (patch.at == section1 + 32) { // NumberOfRelocations is 16 bits
                bytes[patch.at] = static_cast<uint8_t>(patch.value);
                bytes[patch.at + 1] = 0;
            } else {
                Put32(bytes, patch.at, patch.value);
            }
        }
        ExpectObjectSmallestHolders(bytes);
    }
}

// By name: a byte of the first symbol's Value, one of the last record of a file name that fills
// the last three records, and one after the string table, which no node but "COFF" frames.
TEST(NodeAtOffset, SelectsTheFieldTheFileNameRowOrCoff) {
    Bytes bytes = ReadFile(std::filesystem::path(TARNWICK_TEST_DATA) / "clang-x64-longname.obj");
    bytes.resize(bytes.size() + 4);
    CoffStructure object;
    object.Open(View(bytes));
    const coff::TablePositions& p = object.Positions();
    using Kind = CoffStructure::NodeKind;

    const NodeId value = object.NodeAt(p.m_symbolTableOffset + 9);
    EXPECT_EQ(value, CoffStructure::MakeItem(Kind::SymbolField, 0, 0, 0)); // Value, the first
    EXPECT_EQ(object.RangeForItem(value), (ByteRange{p.m_symbolTableOffset + 8, 4}));

    const NodeId symbols = CoffStructure::MakeItem(Kind::TopLevel, CoffStructure::kSymbols);
    const NodeId name = object.NodeAt(p.m_symbolTableOffset + 18 * (p.m_symbolCount - 1) + 5);
    EXPECT_EQ(name, CoffStructure::MakeItem(Kind::Symbol, object.ChildCount(symbols) - 1));
    EXPECT_EQ(object.RangeForItem(name),
              (ByteRange{p.m_symbolTableOffset + 18 * (p.m_symbolCount - 3), 3 * 18}));

    EXPECT_EQ(object.NodeAt(static_cast<uint32_t>(bytes.size() - 1)),
              CoffStructure::MakeItem(Kind::Coff, 0));
    EXPECT_EQ(object.NodeAt(static_cast<uint32_t>(bytes.size())), kNoItem);
}

// Every library the librarians of the test command write, each byte checked the same way:
// member headers' fields, linker members' rows, long names, member objects' own nodes (big
// objects and short import members among them) and the pad bytes between members.
TEST(NodeAtOffset, EveryByteOfRealLibrariesFindsItsSmallestHolder) {
    for (const char* name :
         {"llvm-lib.lib", "llvm-lib-ms.lib", "llvm-dlltool.lib", "lld-link.lib", "gnu-ar.a",
          "gnu-ar-longname.a", "stamped.lib", "sym64.a", "machines.lib", "cut.lib"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = ReadFile(std::filesystem::path(TARNWICK_LIBRARIES) / name);
        LibraryStructure library;
        library.Open(View(bytes));
        ExpectSmallestHolders(library, static_cast<uint32_t>(bytes.size()));
    }
}

} // namespace
