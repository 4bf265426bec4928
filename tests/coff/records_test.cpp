// Records read from the file's bytes: every multi-byte field least significant byte first,
// whatever the host's byte order (these tests are meant to pass on a big-endian host too).
#include "coff/image.h"
#include "coff/records.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace coff;

namespace {

TEST(Records, FieldsAreReadLeastSignificantByteFirst) {
    const uint8_t fileHeader[20] = {
        0x64, 0x86,             // Machine
        0x02, 0x01,             // NumberOfSections
        0x1B, 0xA1, 0x23, 0x53, // TimeDateStamp
        0x04, 0x03, 0x02, 0x01, // PointerToSymbolTable
        0xFF, 0x00, 0x00, 0x80, // NumberOfSymbols
        0xE0, 0x00,             // SizeOfOptionalHeader
        0x01, 0x80,             // Characteristics
    };
    const auto header = coff::LoadRecord<coff::FileHeader>(fileHeader);
    EXPECT_EQ(header.Machine, 0x8664);
    EXPECT_EQ(header.NumberOfSections, 0x0102);
    EXPECT_EQ(header.TimeDateStamp, 0x5323A11Bu);
    EXPECT_EQ(header.PointerToSymbolTable, 0x01020304u);
    EXPECT_EQ(header.NumberOfSymbols, 0x800000FFu);
    EXPECT_EQ(header.SizeOfOptionalHeader, 0xE0);
    EXPECT_EQ(header.Characteristics, 0x8001);
    EXPECT_EQ(LoadU16(fileHeader), 0x8664);
    EXPECT_EQ(LoadU32(fileHeader + 4), 0x5323A11Bu);
}

TEST(Records, SignedSectionNumbersInBothSymbolSizes) {
    const uint8_t symbol[18] = {'m',  'a',  'i', 'n', 0, 0, 0, 0, 0x10, 0x00, 0x00, 0x00, // Value
                                0xFE, 0xFF,  // SectionNumber -2
                                0x20, 0x00,  // Type
                                0x02, 0x01}; // StorageClass, NumberOfAuxSymbols
    const auto small = coff::LoadRecord<coff::Symbol>(symbol);
    EXPECT_EQ(small.Value, 0x10u);
    EXPECT_EQ(small.SectionNumber, -2);
    EXPECT_EQ(small.Type, 0x20);
    EXPECT_EQ(small.StorageClass, 2);
    EXPECT_EQ(small.NumberOfAuxSymbols, 1);

    const uint8_t bigSymbol[20] = {'m',  'a',  'i',  'n',  0,    0,
                                   0,    0,    0x10, 0x00, 0x00, 0x00, // Value
                                   0x01, 0x00, 0x01, 0x00,             // SectionNumber 0x10001
                                   0x20, 0x00, 0x02, 0x00};
    EXPECT_EQ(coff::LoadRecord<coff::BigObjectSymbol>(bigSymbol).SectionNumber, 0x10001);
    const uint8_t minusOne[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(coff::LoadLittleEndian<int32_t>(minusOne), -1);
}

// An archive's symbol index stores its numbers most significant byte first: the same bytes read
// in both orders, at every width a record uses.
TEST(Records, BigEndianFieldsReadMostSignificantByteFirst) {
    const uint8_t bytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8};
    const auto load = [&](auto field) {
        std::memcpy(&field, bytes, sizeof field);
        return field.value();
    };
    EXPECT_EQ(load(ubig16_t{}), 0x0102u);
    EXPECT_EQ(load(ubig32_t{}), 0x01020304u);
    EXPECT_EQ(load(ubig64_t{}), 0x01020304050607F8u);
    EXPECT_EQ(load(ulittle16_t{}), 0x0201u);
    EXPECT_EQ(load(ulittle32_t{}), 0x04030201u);
    EXPECT_EQ(load(ulittle64_t{}), 0xF807060504030201u);
    EXPECT_EQ(LoadBigEndian<int16_t>(bytes + 6), int16_t{0x07F8});
    const uint8_t minusTwo[2] = {0xFF, 0xFE};
    EXPECT_EQ(LoadBigEndian<int16_t>(minusTwo), -2);
    EXPECT_EQ(LoadLittleEndian<int16_t>(minusTwo), -257);
}

} // namespace
