// Opening an image: the few tables the shape of the structure tree is worked out from (which
// nodes exist, their parents, positions and children; node_kinds.cpp).

#include "structure/coff_structure.h"

#include "coff/records.h"
#include "structure/record_fields.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>

using namespace coff;

namespace structure {

namespace {

using Node = CoffStructure::TopLevelNode;

constexpr Node kTablesTopLevel[] = {CoffStructure::kHeader, CoffStructure::kOptheader,
                                    CoffStructure::kSections, CoffStructure::kSymbols,
                                    CoffStructure::kStrings};
constexpr Node kImportTopLevel[] = {CoffStructure::kHeader, CoffStructure::kImportSymbolName,
                                    CoffStructure::kImportDllName};
constexpr Node kOpaqueTopLevel[] = {CoffStructure::kHeader, CoffStructure::kOpaqueData};

// How an object of each kind is shown: its header's fields and size, and the nodes below "COFF".
struct Shape {
    std::span<const FieldLayout> headerFields;
    uint32_t headerSize;
    std::span<const Node> topLevel;
};

Shape ShapeOf(HeaderKind kind) {
    switch (kind) {
    case HeaderKind::Ordinary:
        return {kFileHeaderFields, coff::kFileHeaderSize, kTablesTopLevel};
    case HeaderKind::BigObject:
        return {kBigObjectHeaderFields, coff::kBigObjectHeaderSize, kTablesTopLevel};
    case HeaderKind::ImportMember:
        return {kImportHeaderFields, coff::kImportHeaderSize, kImportTopLevel};
    case HeaderKind::OtherAnonymous:
        break;
    }
    return {kAnonymousHeaderFields, coff::kAnonymousHeaderSize, kOpaqueTopLevel};
}

// The field whose value is of `kind`.
const FieldLayout* FieldOfKind(std::span<const FieldLayout> fields, ValueKind kind) {
    for (const FieldLayout& field : fields) {
        if (field.kind == kind)
            return &field;
    }
    return nullptr;
}

// How many `recordSize` records of a table at `offset` claiming `count` records fit in the image.
uint32_t RecordsThatFit(ImageView image, uint64_t offset, uint64_t count, uint32_t recordSize) {
    if (offset >= image.size)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(count, (image.size - offset) / recordSize));
}

} // namespace

void CoffStructure::Open(ImageView image) {
    Open(image, image);
}

void CoffStructure::Open(ImageView image, ImageView openedBytes) {
    Close();
    m_image = image;
    m_openedBytes = openedBytes;
    m_kind = HeaderKindOf(openedBytes);
    m_positions = ComputeTablePositions(openedBytes);
    const bool bigObject = m_kind == HeaderKind::BigObject;
    m_symbolFields = bigObject ? kBigObjectSymbolFields.data() : kSymbolFields.data();
    m_symbolFormatters = bigObject ? kFieldFormatters<kBigObjectSymbolFields>.data()
                                   : kFieldFormatters<kSymbolFields>.data();
    ListHeader();
    FindImportNames();
    m_listedSections = RecordsThatFit(openedBytes, m_positions.m_sectionTableOffset,
                                      m_positions.m_sectionCount, coff::kSectionHeaderSize);
    CountRelocations();
    // "Symbols" stays empty when the table pointer is 0 or past the end of the image.
    if (m_positions.m_symbolTableOffset != 0 && m_positions.m_symbolTableOffset <= openedBytes.size)
        m_listedRecords = RecordsThatFit(openedBytes, m_positions.m_symbolTableOffset,
                                         m_positions.m_symbolCount, m_positions.m_symbolSize);
    FindFileNameSpans();
}

void CoffStructure::Close() {
    m_image = {};
    m_openedBytes = {};
    m_openedCopy.reset();
    m_positions = {};
    m_kind = HeaderKind::Ordinary;
    m_machine = 0;
    m_topLevel = nullptr;
    m_topLevelRows = 0;
    m_headerFields = nullptr;
    m_headerFieldCount = 0;
    m_headerSize = 0;
    m_symbolFields = nullptr;
    m_symbolFormatters = nullptr;
    m_importNames[0] = m_importNames[1] = {};
    m_opaqueData = {0, 0};
    m_listedSections = 0;
    std::vector<RelocationList>().swap(m_relocations);
    m_listedRecords = 0;
    m_symbolRows = 0;
    std::vector<FileNameSpan>().swap(m_fileNameSpans);
    m_auxIndex.reset();
    m_lastSymbolRow = {};
}

bool CoffStructure::KeepOpenedBytes() {
    // Opened from bytes of their own, the labels need no copy.
    if (!IsOpen() || m_openedBytes.data != m_image.data)
        return true;
    // Only a user who writes into the image pays for the copy, and only once.
    m_openedCopy.reset(new (std::nothrow) uint8_t[m_image.size]);
    if (m_openedCopy == nullptr)
        return false;
    std::memcpy(m_openedCopy.get(), m_image.data, m_image.size);
    m_openedBytes = {m_openedCopy.get(), m_image.size};
    return true;
}

void CoffStructure::ListHeader() {
    const Shape shape = ShapeOf(m_kind);
    m_topLevel = shape.topLevel.data();
    m_topLevelRows = static_cast<uint32_t>(shape.topLevel.size());
    m_headerFields = shape.headerFields.data();
    m_headerSize = shape.headerSize;
    // A header cut short by the end of the file lists the fields that are there.
    m_headerFieldCount = 0;
    for (const FieldLayout& field : shape.headerFields) {
        if (!m_openedBytes.Contains(field.offset, field.width))
            break;
        ++m_headerFieldCount;
    }
    const FieldLayout* machine = FieldOfKind(shape.headerFields, ValueKind::Machine);
    if (const uint8_t* header = m_openedBytes.Bytes(0, machine->offset + machine->width))
        m_machine = static_cast<uint16_t>(ReadField(*machine, header));
    if (m_kind == HeaderKind::OtherAnonymous) {
        // The data follows the header, as long as SizeOfData says and the file holds; a file that
        // ends inside the header has none, at its end.
        const uint32_t start = std::min(coff::kAnonymousHeaderSize, m_openedBytes.size);
        uint32_t size = 0;
        m_openedBytes.ReadU32(offsetof(coff::AnonymousHeader, SizeOfData), size);
        m_opaqueData = {start, std::min(size, m_openedBytes.size - start)};
    }
}

void CoffStructure::FindImportNames() {
    if (m_kind != HeaderKind::ImportMember)
        return;
    const ImportNames names = coff::FindImportNames(m_openedBytes);
    m_importNames[0] = names.symbol;
    if (names.dll)
        m_importNames[1] = *names.dll;
    else
        m_topLevelRows = 2; // no DLL name after a symbol name without its NUL
}

void CoffStructure::CountRelocations() {
    // Every relocation record of a well-formed object belongs to one section, so the entries of
    // all sections together never outnumber the records the file can hold. Sections that share
    // one table (a crafted file can make billions of entries out of a few megabytes) stop being
    // listed when that many have been shown.
    uint32_t budget = m_openedBytes.size / coff::kRelocationSize;
    m_relocations.assign(m_listedSections, {0, 0});
    for (uint32_t i = 0; i < m_listedSections; ++i) {
        const auto section = ReadSectionHeader(m_openedBytes, i);
        if (!section || section->NumberOfRelocations == 0 ||
            section->PointerToRelocations >= m_openedBytes.size)
            continue;
        const uint32_t listed =
            std::min({uint32_t{section->NumberOfRelocations},
                      RecordsThatFit(m_openedBytes, section->PointerToRelocations,
                                     section->NumberOfRelocations, coff::kRelocationSize),
                      budget});
        m_relocations[i] = {section->PointerToRelocations, static_cast<uint16_t>(listed)};
        budget -= listed;
    }
}

void CoffStructure::FindFileNameSpans() {
    // A ".file" symbol with two or more auxiliary records shows its file name on the row of the
    // first of them; the others get no rows. Which records start such a name depends on the
    // records before them, so the table is walked once, as a reader would.
    uint32_t hidden = 0;
    const uint32_t recordSize = m_positions.m_symbolSize;
    const uint8_t* table = m_openedBytes.Bytes(m_positions.m_symbolTableOffset,
                                               uint64_t{recordSize} * m_listedRecords);
    for (uint64_t record = 1; record < m_listedRecords;) {
        // Most records have fewer than two auxiliary records: tell them by one byte first, the
        // previous record's NumberOfAuxSymbols, its last byte in either record size. (The table
        // is null when no record is listed, so no pointer is formed from it before the loop.)
        const uint8_t previousAuxCount = table[recordSize * record - 1];
        const uint8_t count =
            previousAuxCount < 2
                ? 0
                : FileNameRecordCount(m_openedBytes, m_positions, static_cast<uint32_t>(record));
        if (count == 0) {
            ++record;
            continue;
        }
        const auto first = static_cast<uint32_t>(record);
        const uint32_t row = first - hidden;
        const uint64_t end = std::min<uint64_t>(record + count, m_listedRecords);
        hidden += static_cast<uint32_t>(end - record - 1);
        m_fileNameSpans.push_back({first, row, hidden});
        record += count;
    }
    m_symbolRows = m_listedRecords - hidden;
}

uint32_t CoffStructure::RecordOfSymbolRow(uint32_t row) const {
    // Objects rarely have more than a few file names, all near the start of the table: rows past
    // the last one are told without a search.
    if (!m_fileNameSpans.empty() && row > m_fileNameSpans.back().row)
        return row + m_fileNameSpans.back().hiddenRows;
    auto after =
        std::upper_bound(m_fileNameSpans.begin(), m_fileNameSpans.end(), row,
                         [](uint32_t r, const FileNameSpan& span) { return r < span.row; });
    if (after == m_fileNameSpans.begin())
        return row;
    const FileNameSpan& span = *(after - 1);
    return row == span.row ? span.record : row + span.hiddenRows;
}

uint32_t CoffStructure::SymbolRowOfRecord(uint32_t record) const {
    const auto after =
        std::upper_bound(m_fileNameSpans.begin(), m_fileNameSpans.end(), record,
                         [](uint32_t r, const FileNameSpan& span) { return r < span.record; });
    if (after == m_fileNameSpans.begin())
        return record;
    const FileNameSpan& span = *(after - 1);
    const uint32_t hiddenBefore =
        after - 1 == m_fileNameSpans.begin() ? 0 : (after - 2)->hiddenRows;
    // The span's records after its first share its row.
    if (record - span.record <= span.hiddenRows - hiddenBefore)
        return span.row;
    return record - span.hiddenRows;
}

std::optional<coff::SectionHeader> CoffStructure::ReadSectionHeader(ImageView bytes,
                                                                    uint32_t section) const {
    const uint8_t* header = SectionHeaderBytes(bytes, section);
    if (header == nullptr)
        return std::nullopt;
    return coff::LoadRecord<coff::SectionHeader>(header);
}

} // namespace structure
