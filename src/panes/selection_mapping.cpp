// Which bytes a selected tree node stands for. Nodes carry nothing but their labels, so the range
// is worked out from the node's own label, its parent's and its grandparent's, the index after
// "[0x" in a label, and for symbol nodes the label index filled while the tree was built. Ranges
// are computed in 32 bits and sent unclipped; the hex view clamps them to its data.

#include "coff/image.h"
#include "coff/records.h"
#include "panes/coff_structure.h"

namespace {

constexpr std::string_view kIndexMarker = "[0x";

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<coff::SectionHeader> ReadSectionHeader(const TablePositions& positions,
                                                     uint32_t index) {
    const uint8_t* bytes =
        ImageBytes(positions.SectionHeaderOffset(index), coff::kSectionHeaderSize);
    if (bytes == nullptr)
        return std::nullopt;
    return coff::LoadRecord<coff::SectionHeader>(bytes);
}

} // namespace

uint32_t CCoffStructure::IndexFromLabel(HTREEITEM item) const {
    const std::string_view label = m_tree.GetItemText(item);
    const size_t marker = label.find(kIndexMarker);
    if (marker == std::string_view::npos)
        return 0;
    uint32_t value = 0;
    for (char c : label.substr(marker + kIndexMarker.size())) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

std::optional<ShowRange> CCoffStructure::RangeForItem(HTREEITEM item) const {
    if (g_pImage == nullptr || !m_tree.IsValid(item))
        return std::nullopt;
    const std::string_view label = m_tree.GetItemText(item);
    const HTREEITEM parent = m_tree.GetParentItem(item);

    if (auto range = RangeForTopLevel(label))
        return range;
    if (auto range = RangeForChildOf(item, parent))
        return range;
    return RangeForSectionField(label, parent);
}

std::optional<ShowRange> CCoffStructure::RangeForTopLevel(std::string_view label) const {
    const TablePositions& p = m_positions;
    if (label == "COFF")
        return ShowRange{0, g_nImageSize};
    if (label == "Header")
        return ShowRange{0, coff::kFileHeaderSize};
    if (label == "Optheader")
        return ShowRange{coff::kFileHeaderSize, p.m_nOptHeaderSize};
    if (label == "Sections")
        return ShowRange{p.m_nSectionTableOffset, coff::kSectionHeaderSize * p.m_nSectionCount};
    if (label == "Symbols")
        return ShowRange{p.m_nSymbolTableOffset, coff::kSymbolSize * p.m_nSymbolCount};
    if (label == "Strings") {
        uint32_t size = 0;
        if (p.m_nStringTableOffset != 0 && ReadImageU32(p.m_nStringTableOffset, size))
            return ShowRange{p.m_nStringTableOffset, size};
    }
    return std::nullopt;
}

std::optional<ShowRange> CCoffStructure::RangeForChildOf(HTREEITEM item, HTREEITEM parent) const {
    const std::string_view parentLabel = m_tree.GetItemText(parent);
    if (parentLabel == "Sections") {
        if (m_tree.GetItemText(item).find(kIndexMarker) == std::string_view::npos)
            return std::nullopt;
        return ShowRange{m_positions.m_nSectionTableOffset +
                             coff::kSectionHeaderSize * IndexFromLabel(item),
                         coff::kSectionHeaderSize};
    }
    if (parentLabel == "Symbols" && m_positions.m_nSymbolTableOffset != 0 &&
        m_positions.m_nSymbolTableOffset < g_nImageSize)
        return RangeForSymbolNode(item);
    if (parentLabel.starts_with("NumberOfRelocations")) {
        const auto section =
            ReadSectionHeader(m_positions, IndexFromLabel(m_tree.GetParentItem(parent)));
        if (!section || section->NumberOfRelocations == 0)
            return std::nullopt;
        // A MIPS PAIR entry has no index in its label; its position among its siblings is the
        // same number every other entry shows.
        const bool hasIndex = m_tree.GetItemText(item).find(kIndexMarker) != std::string_view::npos;
        const uint32_t entry = hasIndex ? IndexFromLabel(item) : m_tree.GetItemRow(item);
        return ShowRange{section->PointerToRelocations + coff::kRelocationSize * entry,
                         coff::kRelocationSize};
    }
    return std::nullopt;
}

std::optional<ShowRange> CCoffStructure::RangeForSymbolNode(HTREEITEM item) const {
    // Repeated labels are told apart by their order: the k-th node with a label stands for the
    // k-th record entered with it. Every child of "Symbols" was entered, in row order.
    const uint32_t hash = LabelHash(m_tree.GetItemText(item));
    const uint32_t occurrence = m_symbolIndex.OccurrenceBefore(hash, m_tree.GetItemRow(item));
    const uint32_t index = m_symbolIndex.LookupSymbolIndex(hash, occurrence);
    const uint32_t start = m_positions.m_nSymbolTableOffset + coff::kSymbolSize * index;

    if (const uint8_t fileNameRecords = FileNameRecordCount(m_positions, index))
        return ShowRange{start, coff::kSymbolSize * fileNameRecords};
    return ShowRange{start, coff::kSymbolSize};
}

std::optional<ShowRange> CCoffStructure::RangeForSectionField(std::string_view label,
                                                              HTREEITEM parent) const {
    const bool rawData = label.starts_with("PointerToRawData");
    const bool relocations =
        label.starts_with("PointerToRelocations") || label.starts_with("NumberOfRelocations");
    if (!rawData && !relocations)
        return std::nullopt;
    const auto section = ReadSectionHeader(m_positions, IndexFromLabel(parent));
    if (!section)
        return std::nullopt;
    if (rawData) {
        if (section->PointerToRawData == 0 || section->SizeOfRawData == 0)
            return std::nullopt;
        return ShowRange{section->PointerToRawData, section->SizeOfRawData};
    }
    if (section->PointerToRelocations == 0 || section->NumberOfRelocations == 0)
        return std::nullopt;
    return ShowRange{section->PointerToRelocations,
                     coff::kRelocationSize * section->NumberOfRelocations};
}
