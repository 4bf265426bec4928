/*
 * Builds a COFF object in memory in two passes. The first fixes the offset of each block from the
 * section sizes and relocation counts; the second appends the blocks in that order: header,
 * section headers, raw data, relocations, symbols, strings. The Writer only appends, so the two
 * passes must agree on order and size, or the pointers already written in the headers go wrong.
 * Long symbol names gather in a string table while the symbols are written, and it goes out last.
 */
#include "coff_generator.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Appends little-endian fields to a vector it only refers to, so the vector must outlive it.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}
    void U8(uint8_t v) { m_out.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        m_out.insert(m_out.end(), p, p + size);
    }
    void Zeros(size_t size) { m_out.resize(m_out.size() + size); }
    // Pads a short name with zeros and cuts a long one at 8 bytes; a name of exactly 8 has no
    // terminator.
    void Name8(const std::string& name) {
        char field[8] = {};
        std::memcpy(field, name.data(), std::min<size_t>(8, name.size()));
        Bytes(field, 8);
    }

private:
    std::vector<uint8_t>& m_out;
};

struct SectionPlan {
    const char* name;
    uint32_t rawSize;
    uint32_t relocations;
    uint32_t characteristics;
};

constexpr uint32_t kSectionCount = 4;
constexpr uint32_t kFileRecords = 3; // .file and its two auxiliary records
constexpr uint32_t kFixedRecords = kFileRecords + 2 * kSectionCount; // and the section symbols

// The symbol that relocation `r` refers to: spread over the generated symbols, or over the
// section symbols when there are none.
uint32_t RelocationTarget(uint32_t r, uint32_t symbolRecords) {
    // Needs at least kFixedRecords (11) records, or the unsigned subtraction wraps;
    // GenerateCoffObject raises the count first.
    const uint32_t generated = symbolRecords - kFixedRecords;
    if (generated == 0)
        return kFileRecords + 2 * (r % kSectionCount);
    // The product wraps at 32 bits, which scatters neighbouring relocations. With 100 records, 89
    // are generated: r = 0 gives record 11, and r = 1 gives 11 + 81 = 92.
    return kFixedRecords + (r * 2654435761u) % generated;
}

// Sizes that differ between the two formats.
struct Layout {
    uint32_t headerSize;
    uint32_t recordSize; // symbol and auxiliary records
};

Layout LayoutOf(CoffFormat format) {
    return format == CoffFormat::BigObject ? Layout{56, 20} : Layout{20, 18};
}

void WriteHeader(Writer& w, CoffFormat format, uint32_t symbolTable, uint32_t symbolRecords) {
    if (format == CoffFormat::BigObject) {
        static constexpr uint8_t kBigObjectClass[16] = {0xC7, 0xA1, 0xBA, 0xD1, 0xEE, 0xBA,
                                                        0xA9, 0x4B, 0xAF, 0x20, 0xFA, 0xF6,
                                                        0x6A, 0xA4, 0xDC, 0xB8};
        // A zero where an ordinary header has its machine, then 0xFFFF where it has its section
        // count, mark the header as not an ordinary one.
        w.U16(0);      // Sig1
        w.U16(0xFFFF); // Sig2
        w.U16(2);      // Version
        w.U16(0x8664);
        // The time stamp sits where an ordinary header has PointerToSymbolTable, which the
        // acceptance test holds to the file size; writers leave it 0 there.
        w.U32(0);
        w.Bytes(kBigObjectClass, sizeof kBigObjectClass);
        w.Zeros(16); // SizeOfData, Flags, MetaDataSize, MetaDataOffset
        w.U32(kSectionCount);
        w.U32(symbolTable);
        w.U32(symbolRecords);
        return;
    }
    w.U16(0x8664);
    w.U16(kSectionCount);
    // A constant time stamp keeps the output identical for identical arguments.
    w.U32(0x5F5E100);
    w.U32(symbolTable);
    w.U32(symbolRecords);
    w.U16(0);
    w.U16(0);
}

} // namespace

std::vector<uint8_t> GenerateCoffObject(uint32_t symbolRecords, CoffFormat format) {
    const Layout layout = LayoutOf(format);
    symbolRecords = std::max(symbolRecords, kFixedRecords);
    // The section header holds the relocation count in 16 bits, hence the upper bound. 100,000
    // records give 12,500 for .text and 6,250, 3,125 and 1,562 for the others.
    const uint32_t relocations = std::clamp<uint32_t>(symbolRecords / 8, 16, 65535);
    const SectionPlan sections[kSectionCount] = {
        {".text", 64 * 1024, relocations, 0x60500020},
        {".data", 16 * 1024, relocations / 2, 0xC0500040},
        {".rdata", 16 * 1024, relocations / 4, 0x40500040},
        {".pdata", 4 * 1024, relocations / 8, 0x40300040},
    };

    // Raw data starts after the headers: at 20 + 160 = 180 in an ordinary object, at 56 + 160 =
    // 216 in a big one.
    uint32_t offset = layout.headerSize + 40 * kSectionCount;
    uint32_t rawPointers[kSectionCount];
    uint32_t relocationPointers[kSectionCount];
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        rawPointers[i] = offset;
        offset += sections[i].rawSize;
    }
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        relocationPointers[i] = offset;
        offset += 10 * sections[i].relocations;
    }
    const uint32_t symbolTable = offset;

    std::vector<uint8_t> out;
    // A long name takes about 32 bytes and every second symbol has one, so 20 bytes a record
    // normally covers the string table without reallocation.
    out.reserve(symbolTable + uint64_t{layout.recordSize} * symbolRecords + 20ull * symbolRecords);
    Writer w(out);
    WriteHeader(w, format, symbolTable, symbolRecords);
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        w.Name8(sections[i].name);
        w.U32(0);
        w.U32(0);
        w.U32(sections[i].rawSize);
        w.U32(rawPointers[i]);
        w.U32(relocationPointers[i]);
        w.U32(0);
        w.U16(static_cast<uint16_t>(sections[i].relocations));
        w.U16(0);
        w.U32(sections[i].characteristics);
    }
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        for (uint32_t b = 0; b < sections[i].rawSize; ++b)
            w.U8(static_cast<uint8_t>(b * 7 + i));
    }
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        for (uint32_t r = 0; r < sections[i].relocations; ++r) {
            w.U32(r * 4);
            w.U32(RelocationTarget(r, symbolRecords));
            w.U16(4); // IMAGE_REL_AMD64_REL32
        }
    }

    // The first four bytes are kept for the table's size, so the first long name gets offset 4.
    std::string strings(4, '\0');
    auto symbol = [&](const std::string& name, uint32_t value, int32_t section, uint16_t type,
                      uint8_t storageClass, uint8_t aux) {
        if (name.size() <= 8) {
            w.Name8(name);
        } else {
            // Four zero bytes in place of a name say that the next four are an offset into the
            // string table.
            w.U32(0);
            w.U32(static_cast<uint32_t>(strings.size()));
            strings += name;
            strings.push_back('\0');
        }
        w.U32(value);
        if (format == CoffFormat::BigObject)
            w.U32(static_cast<uint32_t>(section));
        else
            w.U16(static_cast<uint16_t>(section));
        w.U16(type);
        w.U8(storageClass);
        w.U8(aux);
    };

    symbol(".file", 0, -2, 0, 0x67, 2);
    // The 34 characters fit both formats: two auxiliary records take 36 bytes of the array, or all
    // 40.
    const char fileName[40] = "src/generated/benchmark_object.cpp";
    w.Bytes(fileName, 2 * layout.recordSize);
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        symbol(sections[i].name, 0, static_cast<int32_t>(i + 1), 0, 3, 1);
        w.U32(sections[i].rawSize);
        w.U16(static_cast<uint16_t>(sections[i].relocations));
        w.Zeros(layout.recordSize - 6);
    }
    // These symbols have no auxiliary records, so i is also the record index, and the loop ends
    // exactly at the count the header promises.
    for (uint32_t i = kFixedRecords; i < symbolRecords; ++i) {
        const bool external = i % 3 != 0;
        const std::string name = i % 2 == 0 ? "s" + std::to_string(i)
                                            : "?function_number_" + std::to_string(i) + "@@YAXH@Z";
        symbol(name, i * 16, static_cast<int32_t>(1 + i % kSectionCount), external ? 0x20 : 0,
               external ? 2 : 3, 0);
    }
    const auto stringSize = static_cast<uint32_t>(strings.size());
    // The size counts its own four bytes and is known only now that every name has been added.
    std::memcpy(strings.data(), &stringSize, 4);
    w.Bytes(strings.data(), strings.size());
    return out;
}
