// The labels of the structure tree, formatted when a node is shown or dumped: the file header, the
// optional header, every section with its fields and relocation entries, every symbol record with
// its fields, and the string table. They show the bytes as they were when the image was opened,
// whatever has been pasted over it since. The texts are an interface (tests, the dump and users'
// scripts read them) and are kept exactly.

#include "coff/acceptance.h"
#include "coff/names.h"
#include "coff/records.h"
#include "structure/coff_structure.h"

#include <algorithm>
#include <array>

namespace {

using Kind = CCoffStructure::NodeKind;

constexpr std::array<std::string_view, 5> kTopLevelLabels = {"Header", "Optheader", "Sections",
                                                             "Symbols", "Strings"};

// Six bytes are enough to tell ".file" from every longer name.
constexpr size_t kNameTestLength = 6;

// Takes the name as a literal so that its length is known where it is copied.
template <size_t N> LabelBuffer& Field(LabelBuffer& label, const char (&name)[N], uint32_t value) {
    return label.Text({name, N - 1}).Hex(value);
}

} // namespace

std::string_view CCoffStructure::FormatLabel(HTREEITEM item, LabelBuffer& label) const {
    if (!IsValid(item))
        return label.Clear().View();
    return FormatValidLabel(item, label);
}

std::string_view CCoffStructure::FormatValidLabel(HTREEITEM item, LabelBuffer& label) const {
    label.Clear();
    const uint32_t index = IndexOf(item);
    switch (KindOf(item)) {
    case Kind::Coff:
        label.Text("COFF");
        break;
    case Kind::TopLevel:
        label.Text(kTopLevelLabels[index]);
        break;
    case Kind::HeaderField:
        FormatHeaderField(index, label);
        break;
    case Kind::Section:
        FormatSection(index, label);
        break;
    case Kind::SectionField:
        FormatSectionField(index, FieldOf(item), label);
        break;
    case Kind::Relocation:
        FormatRelocation(index, EntryOf(item), label);
        break;
    case Kind::RelocationField:
        FormatRelocationField(index, EntryOf(item), FieldOf(item), label);
        break;
    case Kind::Symbol:
        FormatSymbol(index, label);
        break;
    case Kind::SymbolField:
        FormatSymbolField(index, FieldOf(item), label);
        break;
    }
    return label.View();
}

void CCoffStructure::FormatHeaderField(uint32_t field, LabelBuffer& label) const {
    const uint8_t* bytes = m_labelBytes.Bytes(0, coff::kFileHeaderSize);
    if (bytes == nullptr)
        return;
    const auto header = coff::LoadRecord<coff::FileHeader>(bytes);
    switch (field) {
    case 0:
        Field(label, "Machine -- 0x", header.Machine)
            .Text("(")
            .Text(MachineName(header.Machine))
            .Text(")");
        break;
    case 1:
        Field(label, "NumberOfSections -- 0x", header.NumberOfSections);
        break;
    case 2:
        Field(label, "TimeDateStamp -- 0x", header.TimeDateStamp);
        break;
    case 3:
        Field(label, "PointerToSymbolTable -- 0x", header.PointerToSymbolTable);
        break;
    case 4:
        Field(label, "NumberOfSymbols -- 0x", header.NumberOfSymbols);
        break;
    case 5:
        Field(label, "SizeOfOptionalHeader -- 0x", header.SizeOfOptionalHeader);
        break;
    default:
        Field(label, "Characteristics -- 0x", header.Characteristics);
        break;
    }
}

void CCoffStructure::FormatSection(uint32_t section, LabelBuffer& label) const {
    const auto header = ReadSectionHeader(m_labelBytes, section);
    if (!header)
        return;
    label.Text("[0x").Hex(section).Text("] \"").Text(SectionNameText(header->Name)).Text("\"");
}

void CCoffStructure::FormatSectionField(uint32_t section, uint32_t field,
                                        LabelBuffer& label) const {
    const auto header = ReadSectionHeader(m_labelBytes, section);
    if (!header)
        return;
    switch (field) {
    case 0:
        Field(label, "VirtualSize -- 0x", header->VirtualSize);
        break;
    case 1:
        Field(label, "VirtualAddress -- 0x", header->VirtualAddress);
        break;
    case 2:
        Field(label, "SizeOfRawData -- 0x", header->SizeOfRawData);
        break;
    case 3:
        Field(label, "PointerToRawData -- 0x", header->PointerToRawData);
        break;
    case 4:
        Field(label, "PointerToRelocations -- 0x", header->PointerToRelocations);
        break;
    case 5:
        Field(label, "PointerToLinenumbers -- 0x", header->PointerToLinenumbers);
        break;
    case kRelocationsField:
        Field(label, "NumberOfRelocations -- 0x", header->NumberOfRelocations);
        break;
    case 7:
        Field(label, "NumberOfLinenumbers -- 0x", header->NumberOfLinenumbers);
        break;
    default:
        Field(label, "Characteristics -- 0x", header->Characteristics);
        break;
    }
}

void CCoffStructure::FormatRelocation(uint32_t section, uint32_t entry, LabelBuffer& label) const {
    const uint8_t* bytes = RelocationRecord(section, entry);
    if (bytes == nullptr)
        return;
    const auto relocation = coff::LoadRecord<coff::Relocation>(bytes);
    if (m_nMachine == coff::kMachineMipsR4000 && relocation.Type == coff::kRelocationMipsPair) {
        // The symbol index field of a MIPS PAIR holds a displacement, not a symbol.
        label.Text(" ");
        return;
    }
    label.Text("[0x").Hex(entry).Text("]");
    if (auto name = SymbolName(m_labelBytes, m_positions, relocation.SymbolTableIndex,
                               LabelBuffer::kMaxLabel))
        label.Text(*name);
}

void CCoffStructure::FormatRelocationField(uint32_t section, uint32_t entry, uint32_t field,
                                           LabelBuffer& label) const {
    const uint8_t* bytes = RelocationRecord(section, entry);
    if (bytes == nullptr)
        return;
    const auto relocation = coff::LoadRecord<coff::Relocation>(bytes);
    if (field == 0)
        Field(label, "VirtualAddress -- 0x", relocation.VirtualAddress);
    else if (field == 1)
        Field(label, "SymbolTableIndex -- 0x", relocation.SymbolTableIndex);
    else
        Field(label, "Type -- 0x", relocation.Type);
}

void CCoffStructure::FormatSymbol(uint32_t row, LabelBuffer& label) const {
    const uint32_t index = RecordOfSymbolRow(row);
    const uint8_t* record = SymbolRecord(index);
    if (record == nullptr)
        return;
    // How a record is shown depends on the record before it, whatever that one holds.
    const uint8_t* previous = index == 0 ? nullptr : SymbolRecord(index - 1);
    if (previous != nullptr) {
        const uint8_t auxCount = coff::LoadRecord<coff::Symbol>(previous).NumberOfAuxSymbols;
        if (auxCount != 0) {
            const auto name = SymbolName(m_labelBytes, m_positions, index - 1, kNameTestLength);
            if (auxCount == 1 && name && name->starts_with('.')) {
                // The auxiliary record of a section definition: shown by the section's length.
                // The previous record's name is tested rather than its first byte, so that long
                // section names (held in the string table) are recognised too.
                label.Text("0x").Hex(LoadU32(record)).Text(" ");
                return;
            }
            if (auxCount >= 2 && name == ".file") {
                // The first of the records that hold a source file name.
                const uint64_t offset = m_positions.SymbolRecordOffset(index);
                const uint64_t span = std::min<uint64_t>(uint64_t{coff::kSymbolSize} * auxCount,
                                                         m_labelBytes.size - offset);
                const auto* text = reinterpret_cast<const char*>(record);
                const char* end = std::find(text, text + span, '\0');
                label.Text("[0x").Hex(index).Text("]").Text(
                    {text, static_cast<size_t>(end - text)});
                return;
            }
        }
    }
    label.Text("[0x").Hex(index).Text("]");
    if (auto name = SymbolName(m_labelBytes, m_positions, index, LabelBuffer::kMaxLabel))
        label.Text(*name);
}

void CCoffStructure::FormatSymbolField(uint32_t row, uint32_t field, LabelBuffer& label) const {
    const uint8_t* record = SymbolRecord(RecordOfSymbolRow(row));
    if (record == nullptr)
        return;
    const auto symbol = coff::LoadRecord<coff::Symbol>(record);
    switch (field) {
    case 0:
        Field(label, "Value --  0x", symbol.Value);
        break;
    case 1: {
        const auto sectionNumber =
            static_cast<uint32_t>(static_cast<int32_t>(symbol.SectionNumber));
        Field(label, "SectionNumber --  0x", sectionNumber);
        break;
    }
    case 2:
        Field(label, "Type --  0x", symbol.Type)
            .Text("(")
            .Text(SymbolTypeName(symbol.Type))
            .Text(")");
        break;
    case 3:
        Field(label, "StorageClass --  0x", symbol.StorageClass)
            .Text("(")
            .Text(StorageClassName(symbol.StorageClass))
            .Text(")");
        break;
    default:
        Field(label, "NumberOfAuxSymbols -- 0x", symbol.NumberOfAuxSymbols);
        break;
    }
}
