/*
 * Works out where the tables of an object lie and reads names through them. The header kind
 * decides which layout ComputeTablePositions fills in, and callers pass that result on to the
 * symbol, string and section name lookups. Import members take a separate path, since their names
 * directly follow the header. The names come back as views or offsets into the caller's bytes, so
 * those bytes must outlive them.
 */
#include "coff/tables.h"

#include "coff/image.h"
#include "coff/records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace coff {

// In both symbol layouts the auxiliary count is the last byte, at 17 of 18 or 19 of 20, so the
// record size alone is enough to find it.
static_assert(offsetof(coff::Symbol, NumberOfAuxSymbols) == coff::kSymbolSize - 1);
static_assert(offsetof(coff::BigObjectSymbol, NumberOfAuxSymbols) ==
              coff::kBigObjectSymbolSize - 1);

HeaderKind HeaderKindOf(ImageView image) {
    // Only the first 8 bytes are needed to tell the kinds apart. A shorter image counts as
    // ordinary, and ComputeTablePositions then finds no whole file header in it.
    const uint8_t* start = image.Bytes(0, offsetof(coff::AnonymousHeader, TimeDateStamp));
    if (start == nullptr || LoadU16(start) != coff::kAnonymousSig1 ||
        LoadU16(start + offsetof(coff::AnonymousHeader, Sig2)) != coff::kAnonymousSig2)
        return HeaderKind::Ordinary;
    const uint16_t version = LoadU16(start + offsetof(coff::AnonymousHeader, Version));
    // The version is tested before the class ID because an import header has other fields and
    // names where the class ID would be.
    if (version == coff::kImportMemberVersion)
        return HeaderKind::ImportMember;
    const uint8_t* classId =
        image.Bytes(offsetof(coff::AnonymousHeader, ClassID), coff::kClassIdSize);
    if (version >= coff::kBigObjectMinVersion && classId != nullptr &&
        std::equal(coff::kBigObjectClassId.begin(), coff::kBigObjectClassId.end(), classId))
        return HeaderKind::BigObject;
    // A class ID cut off by the end of the image also ends up here.
    return HeaderKind::OtherAnonymous;
}

namespace {

TablePositions OrdinaryPositions(const coff::FileHeader& header) {
    TablePositions positions;
    positions.m_optHeaderSize = header.SizeOfOptionalHeader;
    positions.m_sectionCount = header.NumberOfSections;
    positions.m_sectionTableOffset = coff::kFileHeaderSize + header.SizeOfOptionalHeader;
    positions.m_symbolCount = header.NumberOfSymbols;
    positions.m_symbolTableOffset = header.PointerToSymbolTable;
    // The string table has no pointer of its own; it starts right after the last symbol record.
    // With the symbol table at 1000 and 10 records of 18 bytes, that is 1180.
    positions.m_stringTableOffset =
        header.PointerToSymbolTable + coff::kSymbolSize * header.NumberOfSymbols;
    return positions;
}

// A big object has no optional header: the section table follows the header.
TablePositions BigObjectPositions(const coff::BigObjectHeader& header) {
    TablePositions positions;
    positions.m_optHeaderOffset = coff::kBigObjectHeaderSize;
    positions.m_sectionCount = header.NumberOfSections;
    positions.m_sectionTableOffset = coff::kBigObjectHeaderSize;
    positions.m_symbolCount = header.NumberOfSymbols;
    positions.m_symbolTableOffset = header.PointerToSymbolTable;
    // The record size must be set along with the count and offset, since symbol lookups step and
    // check bounds by it.
    positions.m_symbolSize = coff::kBigObjectSymbolSize;
    positions.m_stringTableOffset =
        header.PointerToSymbolTable + coff::kBigObjectSymbolSize * header.NumberOfSymbols;
    return positions;
}

} // namespace

TablePositions ComputeTablePositions(ImageView image) {
    switch (HeaderKindOf(image)) {
    case HeaderKind::Ordinary:
        if (const uint8_t* bytes = image.Bytes(0, coff::kFileHeaderSize))
            return OrdinaryPositions(coff::LoadRecord<coff::FileHeader>(bytes));
        return {};
    case HeaderKind::BigObject: {
        // A header cut short still places the empty tables after it.
        coff::BigObjectHeader header{};
        if (const uint8_t* bytes = image.Bytes(0, coff::kBigObjectHeaderSize))
            header = coff::LoadRecord<coff::BigObjectHeader>(bytes);
        return BigObjectPositions(header);
    }
    // Import members and other anonymous objects get the default positions.
    default:
        return {};
    }
}

std::string_view SectionNameText(const char (&name)[8]) {
    // A name that fills all eight bytes has no NUL, so the search ends at the array's end and the
    // whole field is the name.
    const char* end = std::find(name, name + coff::kShortNameSize, '\0');
    return {name, static_cast<size_t>(end - name)};
}

std::optional<std::string_view> SymbolName(ImageView image, const TablePositions& positions,
                                           uint32_t index, size_t maxLength) {
    if (index >= positions.m_symbolCount)
        return std::nullopt;
    const uint8_t* record =
        image.Bytes(positions.SymbolRecordOffset(index), positions.m_symbolSize);
    // The symbol count comes from the header and may promise more records than the image holds, so
    // an index below it can still fail here.
    if (record == nullptr)
        return std::nullopt;

    // Four leading zero bytes mark a long name, whose string-table offset is in the next four.
    // Anything else is the name itself: ".text" starts with 0x7865742E.
    if (LoadU32(record) != 0) {
        const auto* text = reinterpret_cast<const char*>(record);
        const char* end =
            std::find(text, text + std::min<size_t>(coff::kShortNameSize, maxLength), '\0');
        return std::string_view(text, static_cast<size_t>(end - text));
    }

    return StringTableText(image, positions, LoadU32(record + 4), maxLength);
}

std::optional<std::string_view> StringTableText(ImageView image, const TablePositions& positions,
                                                uint32_t offset, size_t maxLength) {
    // The sum is taken in 32 bits, as the format's readers do.
    const uint32_t start = positions.m_stringTableOffset + offset;
    // A sum that wrapped is still checked against the image here. The text ends at a NUL, at
    // maxLength or at the end of the image, whichever comes first, so an unterminated string is
    // cut and not refused.
    if (start >= image.size)
        return std::nullopt;
    const size_t available = std::min<size_t>(image.size - start, maxLength);
    const auto* text = reinterpret_cast<const char*>(image.Bytes(start, available));
    const char* end = std::find(text, text + available, '\0');
    return std::string_view(text, static_cast<size_t>(end - text));
}

namespace {

// The string-table offset a long section name stands for, if it is one and well formed.
std::optional<uint32_t> LongSectionNameOffset(std::string_view name) {
    if (name.size() < 2 || name[0] != '/')
        return std::nullopt;
    // Accumulated in 64 bits because six base 64 digits, all that fit after "//" in eight bytes,
    // reach 2^36 - 1; the range check at the end refuses what exceeds 32 bits. "/64" and "//BA"
    // both give 64.
    uint64_t offset = 0;
    if (name[1] == '/') {
        // Base 64, most significant digit first: A-Z, a-z, 0-9, +, /.
        if (name.size() == 2)
            return std::nullopt;
        for (const char c : name.substr(2)) {
            const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const char* digit = std::strchr(digits, c);
            // strchr also matches the terminator of its string, so a NUL would otherwise pass as
            // digit 64.
            if (c == '\0' || digit == nullptr)
                return std::nullopt;
            offset = offset * 64 + static_cast<uint64_t>(digit - digits);
        }
    } else {
        for (const char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            offset = offset * 10 + static_cast<uint64_t>(c - '0');
        }
    }
    if (offset > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(offset);
}

} // namespace

std::optional<std::string_view> ResolvedSectionName(ImageView image,
                                                    const TablePositions& positions,
                                                    const char (&name)[8], size_t maxLength) {
    const std::string_view text = SectionNameText(name);
    // A name without a slash is returned as a view of `name` itself, uncut by maxLength. One with
    // a slash must resolve: a malformed offset gives nullopt, not the raw text.
    if (text.empty() || text[0] != '/')
        return text;
    const auto offset = LongSectionNameOffset(text);
    if (!offset)
        return std::nullopt;
    return StringTableText(image, positions, *offset, maxLength);
}

namespace {

// The NUL-terminated name from `offset`, not past `end`.
ImportName FindName(ImageView image, uint32_t offset, uint32_t end) {
    if (offset >= end)
        return {offset, 0, 0};
    const auto* text = reinterpret_cast<const char*>(image.Bytes(offset, end - offset));
    const auto* nul = static_cast<const char*>(std::memchr(text, '\0', end - offset));
    // The last value counts the terminator too, so it equals the length only when no NUL was
    // found: "foo" with its NUL gives 3 and 4.
    if (nul == nullptr)
        return {offset, end - offset, end - offset};
    const auto length = static_cast<uint32_t>(nul - text);
    return {offset, length, length + 1};
}

} // namespace

ImportNames FindImportNames(ImageView image) {
    uint32_t dataSize = 0;
    image.ReadU32(offsetof(coff::ImportHeader, SizeOfData), dataSize);
    const uint32_t start = coff::kImportHeaderSize;
    // The sum is taken in 64 bits so a huge SizeOfData cannot wrap. With 100 bytes claimed in a
    // 60-byte image, the end is 60; an image shorter than the header gives an end equal to the
    // start, hence an empty symbol name.
    const auto end = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{start} + dataSize, std::max(image.size, start)));
    ImportNames names{FindName(image, start, end), std::nullopt};
    // The second name starts after the first one's terminator, so without one there is no place to
    // look and dll stays empty.
    if (names.symbol.Terminated())
        names.dll = FindName(image, start + names.symbol.framed, end);
    return names;
}

uint8_t FileNameRecordCount(ImageView image, const TablePositions& positions, uint32_t index) {
    if (index == 0)
        return 0;
    // `index` is the first record after the symbol in question, so the symbol is one record back,
    // and its auxiliary count says how many records from `index` on belong to it.
    const uint8_t* previous =
        image.Bytes(positions.SymbolRecordOffset(index - 1), positions.m_symbolSize);
    if (previous == nullptr)
        return 0;
    const uint8_t count = positions.AuxCountOf(previous);
    if (count < coff::kMinFileNameRecords)
        return 0;
    const auto name = SymbolName(image, positions, index - 1, coff::kFileNameTestLength);
    return coff::IsFileNameSymbol(name, count) ? count : 0;
}

} // namespace coff
