#include "coff/image.h"
#include "coff/tables.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace coff;

using namespace testing_coff;

namespace {

Bytes FileHeader(uint16_t optionalHeaderSize, uint32_t symbolTable, uint32_t symbolCount,
                 size_t size) {
    Bytes bytes(size);
    PutU16(bytes, 0, 0x14C);
    PutU32(bytes, 8, symbolTable);
    PutU32(bytes, 12, symbolCount);
    PutU16(bytes, 16, optionalHeaderSize);
    return bytes;
}

TEST(TablePositions, FollowFromTheFileHeader) {
    TablePositions p = ComputeTablePositions(ViewOf(FileHeader(0, 0x100, 3, 0x200)));
    EXPECT_EQ(p.m_sectionTableOffset, 20u);
    EXPECT_EQ(p.m_stringTableOffset, 0x136u);

    p = ComputeTablePositions(ViewOf(FileHeader(0xE0, 0, 0, 0x200)));
    EXPECT_EQ(p.m_optHeaderSize, 0xE0u);
    EXPECT_EQ(p.m_sectionTableOffset, 244u);
    EXPECT_EQ(p.m_stringTableOffset, 0u) << "nothing carries over from the earlier image";

    // The string table position wraps in 32 bits; record positions do not.
    p = ComputeTablePositions(ViewOf(FileHeader(0, 0x10, 0xF0000000u, 0x40)));
    EXPECT_EQ(p.m_stringTableOffset, uint32_t(0x10 + 18u * 0xF0000000u));
    EXPECT_EQ(p.SymbolRecordOffset(0xF0000000u - 1), 0x10 + 18ull * (0xF0000000u - 1));
}

// A table of three records at 0x20, a string table right after them.
struct SymbolFixture {
    Bytes bytes;
    SymbolFixture() : bytes(0x20 + 3 * 18 + 16) {
        PutU16(bytes, 0, 0x14C);
        PutU32(bytes, 8, 0x20);
        PutU32(bytes, 12, 3);
    }
    void SetName(int record, const char (&name)[9]) {
        std::memcpy(&bytes[0x20 + 18 * record], name, 8);
    }
    size_t StringTable() const { return 0x20 + 3 * 18; }
};

TEST(SymbolName, ShortLongAndMissingNames) {
    SymbolFixture f;
    f.SetName(0, "exactly8");
    PutU32(f.bytes, 0x20 + 8, 0x41424344); // the Value right after the name
    f.SetName(1, "a\0\0\0\0\0\0\0");
    PutU32(f.bytes, 0x20 + 36 + 4, 4); // record 2: long name at string table offset 4
    std::memcpy(&f.bytes[f.StringTable() + 4], "long_name\0", 10);
    const ImageView image = ViewOf(f.bytes);
    const TablePositions p = ComputeTablePositions(image);

    EXPECT_EQ(SymbolName(image, p, 0), "exactly8");
    EXPECT_EQ(SymbolName(image, p, 1), "a");
    EXPECT_EQ(SymbolName(image, p, 2), "long_name");
    EXPECT_EQ(SymbolName(image, p, 2, 4), "long") << "a bounded read stops early";
    EXPECT_EQ(SymbolName(image, p, 3), std::nullopt) << "index equal to NumberOfSymbols";
}

TEST(SymbolName, EdgesOfTheImage) {
    SymbolFixture f;
    f.SetName(0, "\0xyz\0\0\0\0");              // first byte NUL, the rest not all zero
    PutU32(f.bytes, 0x20 + 18 + 4, 0x7FFFFFF0); // record 1: long name far past the end
    // record 2: long name at the image's last byte, which is not NUL
    PutU32(f.bytes, 0x20 + 36 + 4, static_cast<uint32_t>(f.bytes.size() - 1 - f.StringTable()));
    f.bytes.back() = 'z';
    const ImageView image = ViewOf(f.bytes);
    const TablePositions p = ComputeTablePositions(image);
    EXPECT_EQ(SymbolName(image, p, 0), "");
    EXPECT_EQ(SymbolName(image, p, 1), std::nullopt);
    EXPECT_EQ(SymbolName(image, p, 2), "z");

    Bytes cut = f.bytes;
    cut.resize(0x20 + 2 * 18 + 17); // record 2 ends one byte past the image
    const ImageView cutImage = ViewOf(cut);
    EXPECT_EQ(SymbolName(cutImage, ComputeTablePositions(cutImage), 2), std::nullopt);
}

} // namespace
