// Builds COFF object images in memory for tests, field by field, and loads them as the image.
#pragma once

#include "coff/image.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_coff {

using Bytes = std::vector<uint8_t>;
using AuxRecord = std::array<uint8_t, 18>;

struct TestRelocation {
    uint32_t virtualAddress = 0;
    uint32_t symbolTableIndex = 0;
    uint16_t type = 0;
};

struct TestSection {
    std::string name; // up to 8 bytes, stored as is
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    Bytes rawData; // placed after the section table; SizeOfRawData is its size
    std::vector<TestRelocation> relocations;
    uint32_t characteristics = 0;
};

struct TestSymbol {
    std::string name; // more than 8 bytes go to the string table
    uint32_t value = 0;
    int16_t sectionNumber = 0;
    uint16_t type = 0;
    uint8_t storageClass = 0;
    std::vector<AuxRecord> aux;
};

// An auxiliary record holding `value` as its first u32 (a section definition's length).
AuxRecord SectionAux(uint32_t length);
// The auxiliary records of a ".file" symbol holding `fileName`, NUL-padded.
std::vector<AuxRecord> FileAux(const std::string& fileName);

struct CoffLayout {
    uint32_t sectionTable = 0;
    std::vector<uint32_t> rawData;
    std::vector<uint32_t> relocations;
    uint32_t symbolTable = 0;
    uint32_t stringTable = 0;
};

class CoffBuilder {
public:
    uint16_t machine = 0x8664;
    uint32_t timeDateStamp = 0;
    uint16_t optionalHeaderSize = 0;
    uint16_t characteristics = 0;
    std::vector<TestSection> sections;
    std::vector<TestSymbol> symbols;

    // Header, optional header (zeros), section table, raw data, relocations, symbol table, string
    // table. With no symbols, PointerToSymbolTable is 0 and no string table is written.
    Bytes Build(CoffLayout* layout = nullptr) const;
};

void PutU16(Bytes& bytes, size_t offset, uint16_t value);
void PutU32(Bytes& bytes, size_t offset, uint32_t value);

// A view of `bytes` as an image; valid while `bytes` lives and keeps its size.
coff::ImageView ViewOf(const Bytes& bytes);

} // namespace testing_coff
