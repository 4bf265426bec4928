/*
 * Serialises a builder's fields into one COFF object image, with integers little-endian. Build
 * appends the variable-length parts first and notes where each one starts in a CoffLayout; the
 * file header and section table are filled in last, because they hold those offsets. The Put
 * functions overwrite bytes that already exist, so the buffer is grown before each call.
 */
#include "support/coff_builder.h"

#include "coff/image.h"

#include <algorithm>
#include <cstring>

using namespace coff;

namespace testing_coff {

void PutU16(Bytes& bytes, size_t offset, uint16_t value) {
    // at() throws when the offset lies past the end; the buffer never grows here.
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

AuxRecord SectionAux(uint32_t length) {
    AuxRecord aux{};
    for (int i = 0; i < 4; ++i)
        aux[i] = static_cast<uint8_t>(length >> (8 * i));
    return aux;
}

std::vector<AuxRecord> FileAux(const std::string& fileName) {
    // Rounds up to whole records: 18 characters give 35 / 18 = 1, 19 give 2, an empty name none.
    // The records start zeroed, which supplies the padding.
    std::vector<AuxRecord> records((fileName.size() + 17) / 18);
    for (size_t i = 0; i < fileName.size(); ++i)
        records[i / 18][i % 18] = static_cast<uint8_t>(fileName[i]);
    return records;
}

Bytes CoffBuilder::Build(CoffLayout* layoutOut) const {
    CoffLayout layout;
    // Zero-filled, so header fields not written below stay 0.
    Bytes out(20 + optionalHeaderSize + 40 * sections.size());
    layout.sectionTable = 20 + optionalHeaderSize;

    for (const TestSection& section : sections) {
        // Taken before the bytes are appended. An empty section still pushes an entry, so that
        // indices match those of `sections`.
        layout.rawData.push_back(section.rawData.empty() ? 0 : static_cast<uint32_t>(out.size()));
        out.insert(out.end(), section.rawData.begin(), section.rawData.end());
    }
    for (const TestSection& section : sections) {
        layout.relocations.push_back(
            section.relocations.empty() ? 0 : static_cast<uint32_t>(out.size()));
        for (const TestRelocation& r : section.relocations) {
            const size_t at = out.size();
            out.resize(at + 10);
            PutU32(out, at, r.virtualAddress);
            PutU32(out, at + 4, r.symbolTableIndex);
            PutU16(out, at + 8, r.type);
        }
    }

    // Holds room for the table's own size, so the first long name lands at offset 4.
    Bytes strings(4);
    uint32_t recordCount = 0;
    if (!symbols.empty()) {
        layout.symbolTable = static_cast<uint32_t>(out.size());
        for (const TestSymbol& symbol : symbols) {
            const size_t at = out.size();
            out.resize(at + 18);
            if (symbol.name.size() <= 8) {
                std::memcpy(&out[at], symbol.name.data(), symbol.name.size());
            } else {
                // The four bytes before this stay zero, which marks the field as a string table
                // offset rather than a name.
                PutU32(out, at + 4, static_cast<uint32_t>(strings.size()));
                strings.insert(strings.end(), symbol.name.begin(), symbol.name.end());
                strings.push_back(0);
            }
            PutU32(out, at + 8, symbol.value);
            // The cast keeps the bit pattern of negative numbers: -1 is stored as 0xFFFF.
            PutU16(out, at + 12, static_cast<uint16_t>(symbol.sectionNumber));
            PutU16(out, at + 14, symbol.type);
            out[at + 16] = symbol.storageClass;
            out[at + 17] = static_cast<uint8_t>(symbol.aux.size());
            for (const AuxRecord& aux : symbol.aux)
                out.insert(out.end(), aux.begin(), aux.end());
            // Auxiliary records count as well: a symbol with two of them adds 3.
            recordCount += 1 + static_cast<uint32_t>(symbol.aux.size());
        }
        layout.stringTable = static_cast<uint32_t>(out.size());
        // The size includes its own four bytes: a single 18-character name gives 4 + 18 + 1 = 23.
        PutU32(strings, 0, static_cast<uint32_t>(strings.size()));
        out.insert(out.end(), strings.begin(), strings.end());
    }

    PutU16(out, 0, machine);
    PutU16(out, 2, static_cast<uint16_t>(sections.size()));
    PutU32(out, 4, timeDateStamp);
    PutU32(out, 8, layout.symbolTable);
    PutU32(out, 12, recordCount);
    PutU16(out, 16, optionalHeaderSize);
    PutU16(out, 18, characteristics);
    for (size_t i = 0; i < sections.size(); ++i) {
        const TestSection& section = sections[i];
        const size_t at = layout.sectionTable + 40 * i;
        // Cut at 8 bytes, since a longer name would run into the virtual size that follows.
        std::memcpy(&out[at], section.name.data(), std::min<size_t>(8, section.name.size()));
        PutU32(out, at + 8, section.virtualSize);
        PutU32(out, at + 12, section.virtualAddress);
        PutU32(out, at + 16, static_cast<uint32_t>(section.rawData.size()));
        PutU32(out, at + 20, layout.rawData[i]);
        PutU32(out, at + 24, layout.relocations[i]);
        PutU16(out, at + 32, static_cast<uint16_t>(section.relocations.size()));
        PutU32(out, at + 36, section.characteristics);
    }
    if (layoutOut != nullptr)
        *layoutOut = layout;
    return out;
}

ImageView ViewOf(const Bytes& bytes) {
    return {bytes.data(), static_cast<uint32_t>(bytes.size())};
}

} // namespace testing_coff
