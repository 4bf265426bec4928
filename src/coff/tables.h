// Where the tables of an image lie, and the names of its symbol records.
#pragma once

#include "coff/image.h"
#include "coff/records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace coff {

// What the first bytes of an accepted image say it is.
enum class HeaderKind : uint8_t {
    Ordinary,       // the file header
    BigObject,      // an anonymous header of the big-object class: 32-bit section numbers
    ImportMember,   // an anonymous header of version 0: a short import member
    OtherAnonymous, // any other anonymous header (link-time code generation among them)
};

HeaderKind HeaderKindOf(ImageView image);

// The positions every pass over the image starts from, worked out from the file header (or the
// big-object header). Anonymous objects other than big objects have no tables: all zero.
struct TablePositions {
    uint32_t m_optHeaderOffset = coff::kFileHeaderSize;
    uint32_t m_optHeaderSize = 0;
    uint32_t m_sectionCount = 0;
    uint32_t m_sectionTableOffset = 0;
    uint32_t m_symbolCount = 0;
    uint32_t m_symbolTableOffset = 0;
    // Right after the last symbol record, in 32-bit arithmetic as the format's readers do.
    uint32_t m_stringTableOffset = 0;
    uint32_t m_symbolSize = coff::kSymbolSize;

    // Record positions are computed in 64 bits: a huge count can never wrap back to the start of
    // the file, and positions only grow, so a walk may stop at the first record past the end.
    uint64_t SectionHeaderOffset(uint32_t index) const {
        return uint64_t{m_sectionTableOffset} + uint64_t{coff::kSectionHeaderSize} * index;
    }
    uint64_t SymbolRecordOffset(uint32_t index) const {
        return uint64_t{m_symbolTableOffset} + uint64_t{m_symbolSize} * index;
    }
    // NumberOfAuxSymbols of a symbol record: its last byte in either record size.
    uint8_t AuxCountOf(const uint8_t* record) const { return record[m_symbolSize - 1]; }
};

// Reads the header of `image`; all zero when it does not fit.
TablePositions ComputeTablePositions(ImageView image);

// The name of symbol record `index` read in place (valid while the image is loaded), or none when
// the record is past the table or the image, or its long name starts outside the image. At most
// `maxLength` bytes are looked at, so callers that cut the name anyway never scan a huge string
// table that lacks a NUL.
std::optional<std::string_view> SymbolName(ImageView image, const TablePositions& positions,
                                           uint32_t index, size_t maxLength = SIZE_MAX);

// The NUL-terminated string at `offset` of the string table, read in place; none when it starts
// outside the image. At most `maxLength` bytes are looked at.
std::optional<std::string_view> StringTableText(ImageView image, const TablePositions& positions,
                                                uint32_t offset, size_t maxLength = SIZE_MAX);

// A section's name as a linker reads it: a "/123" name (decimal) or a "//ABCDEF" name (base 64,
// for offsets past seven digits) is the string at that offset of the string table; any other name
// is its own text. None when the offset is malformed or lies outside the image.
std::optional<std::string_view> ResolvedSectionName(ImageView image,
                                                    const TablePositions& positions,
                                                    const char (&name)[8],
                                                    size_t maxLength = SIZE_MAX);

// When record `index` is the first auxiliary record of a ".file" symbol with two or more of them
// (which together hold the source file name), their number; else 0.
uint8_t FileNameRecordCount(ImageView image, const TablePositions& positions, uint32_t index);

// A name of a short import member: where its text lies, and how many bytes a selection of it
// frames (its text and, when it lies within the member, its closing NUL).
struct ImportName {
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t framed = 0;
    bool Terminated() const { return framed > length; }
};
// The symbol name and the DLL name of a short import member, read within SizeOfData bytes after
// its header and within the image. A symbol name without its NUL runs to the end, and no DLL name
// follows it.
struct ImportNames {
    ImportName symbol;
    std::optional<ImportName> dll;
};
ImportNames FindImportNames(ImageView image);

// Offset of relocation record `index` of a section whose relocations start at `pointer`.
inline uint64_t RelocationRecordOffset(uint32_t pointer, uint32_t index) {
    return uint64_t{pointer} + uint64_t{coff::kRelocationSize} * index;
}

// A section's name text: its Name bytes up to the first NUL, at most 8 characters.
std::string_view SectionNameText(const char (&name)[8]);

} // namespace coff
