// Builds the structure tree of the loaded image: the file header, the optional header, every
// section with its fields and relocation entries, every symbol record with its fields, and the
// string table. The labels are an interface: the selection mapping reads them back.

#include "coff/acceptance.h"
#include "coff/image.h"
#include "coff/names.h"
#include "coff/records.h"
#include "panes/coff_structure.h"
#include "panes/label_buffer.h"

#include <algorithm>

namespace {

// Room for the labels, generous: reserved address space costs nothing until it is written.
constexpr size_t kReservedLabelBytes = 40;

// How many `recordSize` records of a table at `offset` claiming `count` records fit in the image.
uint64_t RecordsThatFit(uint64_t offset, uint64_t count, uint32_t recordSize) {
    if (offset >= g_nImageSize)
        return 0;
    return std::min<uint64_t>(count, (g_nImageSize - offset) / recordSize);
}

} // namespace

HTREEITEM CCoffStructure::Insert(const LabelBuffer& label, HTREEITEM parent) {
    return m_tree.InsertItem(label.View(), parent);
}

void CCoffStructure::Clear() {
    m_tree.DeleteAllItems();
    m_symbolIndex.Clear();
}

void CCoffStructure::BuildTree() {
    m_symbolIndex.Clear();
    m_tree.BeginUpdate();
    LabelBuffer label;

    m_hCoffItem = Insert(label.Clear().Text("COFF"), TVI_ROOT);
    m_hHeaderItem = Insert(label.Clear().Text("Header"), m_hCoffItem);
    AddHeaderNodes(m_hHeaderItem, label);
    m_hOptHeaderItem = Insert(label.Clear().Text("Optheader"), m_hCoffItem);
    m_positions = ComputeTablePositions();

    const uint64_t symbols = RecordsThatFit(m_positions.m_nSymbolTableOffset,
                                            m_positions.m_nSymbolCount, coff::kSymbolSize);
    const uint64_t sections = RecordsThatFit(m_positions.m_nSectionTableOffset,
                                             m_positions.m_nSectionCount, coff::kSectionHeaderSize);
    const uint64_t nodes = 16 + sections * 10 + symbols * 6;
    m_tree.Reserve(nodes, nodes * kReservedLabelBytes);
    m_symbolIndex.Reserve(symbols);

    // Every relocation record of a well-formed object belongs to one section, so the entries of
    // all sections together never outnumber the records the file can hold. Sections that share
    // one table (a crafted file can make billions of entries out of a few megabytes) stop being
    // listed when that many have been shown.
    m_nRelocationBudget = g_nImageSize / coff::kRelocationSize;

    m_hSectionsItem = Insert(label.Clear().Text("Sections"), m_hCoffItem);
    AddSectionNodes(m_hSectionsItem, label);
    m_hSymbolsItem = Insert(label.Clear().Text("Symbols"), m_hCoffItem);
    AddSymbolNodes(m_hSymbolsItem, label);
    m_hStringsItem = Insert(label.Clear().Text("Strings"), m_hCoffItem);

    m_tree.Expand(m_hCoffItem, TVE_EXPAND);
    m_symbolIndex.Seal();
    m_tree.EndUpdate();
}

void CCoffStructure::AddHeaderNodes(HTREEITEM parent, LabelBuffer& label) {
    const uint8_t* bytes = ImageBytes(0, coff::kFileHeaderSize);
    if (bytes == nullptr)
        return;
    const auto header = coff::LoadRecord<coff::FileHeader>(bytes);
    m_nMachine = header.Machine;
    Insert(label.Clear()
               .Text("Machine -- 0x")
               .Hex(header.Machine)
               .Text("(")
               .Text(MachineName(header.Machine))
               .Text(")"),
           parent);
    Insert(label.Clear().Text("NumberOfSections -- 0x").Hex(header.NumberOfSections), parent);
    Insert(label.Clear().Text("TimeDateStamp -- 0x").Hex(header.TimeDateStamp), parent);
    Insert(label.Clear().Text("PointerToSymbolTable -- 0x").Hex(header.PointerToSymbolTable),
           parent);
    Insert(label.Clear().Text("NumberOfSymbols -- 0x").Hex(header.NumberOfSymbols), parent);
    Insert(label.Clear().Text("SizeOfOptionalHeader -- 0x").Hex(header.SizeOfOptionalHeader),
           parent);
    Insert(label.Clear().Text("Characteristics -- 0x").Hex(header.Characteristics), parent);
}

void CCoffStructure::AddSectionNodes(HTREEITEM parent, LabelBuffer& label) {
    for (uint32_t i = 0; i < m_positions.m_nSectionCount; ++i) {
        const uint8_t* bytes =
            ImageBytes(m_positions.SectionHeaderOffset(i), coff::kSectionHeaderSize);
        if (bytes == nullptr)
            break; // the section table is cut off here
        const auto section = coff::LoadRecord<coff::SectionHeader>(bytes);

        const HTREEITEM node = Insert(label.Clear()
                                          .Text("[0x")
                                          .Hex(i)
                                          .Text("] \"")
                                          .Text(SectionNameText(section.Name))
                                          .Text("\""),
                                      parent);
        Insert(label.Clear().Text("VirtualSize -- 0x").Hex(section.VirtualSize), node);
        Insert(label.Clear().Text("VirtualAddress -- 0x").Hex(section.VirtualAddress), node);
        Insert(label.Clear().Text("SizeOfRawData -- 0x").Hex(section.SizeOfRawData), node);
        Insert(label.Clear().Text("PointerToRawData -- 0x").Hex(section.PointerToRawData), node);
        Insert(label.Clear().Text("PointerToRelocations -- 0x").Hex(section.PointerToRelocations),
               node);
        Insert(label.Clear().Text("PointerToLinenumbers -- 0x").Hex(section.PointerToLinenumbers),
               node);
        m_hRelocationsItem = Insert(
            label.Clear().Text("NumberOfRelocations -- 0x").Hex(section.NumberOfRelocations), node);
        if (section.NumberOfRelocations != 0 && section.PointerToRelocations < g_nImageSize)
            AddRelocationNodes(section.PointerToRelocations, section.NumberOfRelocations, label);
        Insert(label.Clear().Text("NumberOfLinenumbers -- 0x").Hex(section.NumberOfLinenumbers),
               node);
        Insert(label.Clear().Text("Characteristics -- 0x").Hex(section.Characteristics), node);
    }
}

void CCoffStructure::AddRelocationNodes(uint32_t pointer, uint32_t count, LabelBuffer& label) {
    for (uint32_t j = 0; j < count && m_nRelocationBudget != 0; ++j, --m_nRelocationBudget) {
        const uint8_t* bytes =
            ImageBytes(RelocationRecordOffset(pointer, j), coff::kRelocationSize);
        if (bytes == nullptr)
            break; // the relocation table is cut off here
        const auto relocation = coff::LoadRecord<coff::Relocation>(bytes);

        label.Clear();
        if (m_nMachine == coff::kMachineMipsR4000 && relocation.Type == coff::kRelocationMipsPair) {
            // The symbol index field of a MIPS PAIR holds a displacement, not a symbol.
            label.Text(" ");
        } else {
            label.Text("[0x").Hex(j).Text("]");
            auto name =
                SymbolName(m_positions, relocation.SymbolTableIndex, LabelBuffer::kMaxLabel);
            if (name)
                label.Text(*name);
        }
        const HTREEITEM entry = Insert(label, m_hRelocationsItem);
        Insert(label.Clear().Text("VirtualAddress -- 0x").Hex(relocation.VirtualAddress), entry);
        Insert(label.Clear().Text("SymbolTableIndex -- 0x").Hex(relocation.SymbolTableIndex),
               entry);
        Insert(label.Clear().Text("Type -- 0x").Hex(relocation.Type), entry);
    }
}

namespace {

// What the labelling rules need to know of the record before the current one.
struct PreviousRecord {
    bool present = false;
    uint8_t auxCount = 0;
    bool dotName = false;  // its name begins with "."
    bool fileName = false; // its name is ".file"

    static PreviousRecord Of(const uint8_t* record, std::optional<std::string_view> name) {
        return {true, coff::LoadRecord<coff::Symbol>(record).NumberOfAuxSymbols,
                name && name->starts_with('.'), name == ".file"};
    }
};

// Six bytes are enough to tell ".file" from every longer name.
constexpr size_t kNameTestLength = 6;

} // namespace

void CCoffStructure::AddSymbolNodes(HTREEITEM parent, LabelBuffer& label) {
    if (m_positions.m_nSymbolTableOffset == 0 || m_positions.m_nSymbolTableOffset > g_nImageSize)
        return;
    PreviousRecord previous;
    for (uint64_t i = 0; i < m_positions.m_nSymbolCount; ++i) {
        const auto index = static_cast<uint32_t>(i);
        const uint64_t offset = m_positions.SymbolRecordOffset(index);
        const uint8_t* record = ImageBytes(offset, coff::kSymbolSize);
        if (record == nullptr)
            break; // positions only grow, so no later record fits either

        label.Clear();
        std::optional<std::string_view> name;
        uint8_t fileNameRecords = 0;
        if (previous.present && previous.auxCount == 1 && previous.dotName) {
            // The auxiliary record of a section definition: shown by the section's length. The
            // previous record's name is tested rather than its first byte, so that long section
            // names (held in the string table) are recognised too.
            label.Text("0x").Hex(LoadU32(record)).Text(" ");
        } else if (previous.present && previous.auxCount >= 2 && previous.fileName) {
            // The first of the records that hold a source file name.
            fileNameRecords = previous.auxCount;
            const uint64_t span = std::min<uint64_t>(uint64_t{coff::kSymbolSize} * fileNameRecords,
                                                     g_nImageSize - offset);
            const auto* text = reinterpret_cast<const char*>(record);
            const char* end = std::find(text, text + span, '\0');
            label.Text("[0x").Hex(index).Text("]").Text({text, static_cast<size_t>(end - text)});
        } else {
            name = SymbolName(m_positions, index, LabelBuffer::kMaxLabel);
            label.Text("[0x").Hex(index).Text("]");
            if (name)
                label.Text(*name);
        }

        const HTREEITEM node = Insert(label, parent);
        m_symbolIndex.Insert(LabelHash(label.View()), index);
        AddSymbolFieldNodes(node, record, label);

        if (fileNameRecords != 0) {
            i += fileNameRecords - 1; // the rest of the file name gets no nodes of its own
            const auto last = static_cast<uint32_t>(i);
            const uint8_t* lastRecord =
                ImageBytes(m_positions.SymbolRecordOffset(last), coff::kSymbolSize);
            previous = lastRecord == nullptr
                           ? PreviousRecord{}
                           : PreviousRecord::Of(lastRecord,
                                                SymbolName(m_positions, last, kNameTestLength));
        } else {
            previous = PreviousRecord::Of(
                record, name ? name : SymbolName(m_positions, index, kNameTestLength));
        }
    }
}

void CCoffStructure::AddSymbolFieldNodes(HTREEITEM parent, const uint8_t* record,
                                         LabelBuffer& label) {
    const auto symbol = coff::LoadRecord<coff::Symbol>(record);
    const auto sectionNumber = static_cast<uint32_t>(static_cast<int32_t>(symbol.SectionNumber));
    Insert(label.Clear().Text("Value --  0x").Hex(symbol.Value), parent);
    Insert(label.Clear().Text("SectionNumber --  0x").Hex(sectionNumber), parent);
    Insert(label.Clear()
               .Text("Type --  0x")
               .Hex(symbol.Type)
               .Text("(")
               .Text(SymbolTypeName(symbol.Type))
               .Text(")"),
           parent);
    Insert(label.Clear()
               .Text("StorageClass --  0x")
               .Hex(symbol.StorageClass)
               .Text("(")
               .Text(StorageClassName(symbol.StorageClass))
               .Text(")"),
           parent);
    Insert(label.Clear().Text("NumberOfAuxSymbols -- 0x").Hex(symbol.NumberOfAuxSymbols), parent);
}
