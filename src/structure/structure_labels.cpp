// The labels of the structure tree, formatted when a node is shown or dumped: the file header, the
// optional header, every section with its fields and relocation entries, every symbol record with
// its fields, and the string table. They show the bytes as they were when the image was opened,
// whatever has been pasted over it since. The texts are an interface (tests, the dump and users'
// scripts read them) and are kept exactly.

#include "coff/coff_format.h"
#include "coff/records.h"
#include "structure/coff_structure.h"
#include "structure/record_fields.h"

#include <algorithm>
#include <array>

using namespace coff;

namespace structure {

namespace {

// Indexed by CoffStructure::TopLevelNode; the import member's names get their text after these.
constexpr std::array<std::string_view, 8> kTopLevelLabels = {
    "Header",  "Optheader",        "Sections",      "Symbols",
    "Strings", "SymbolName -- \"", "DllName -- \"", "Data"};

} // namespace

void CoffStructure::FormatTopLevel(uint32_t node, LabelBuffer& label) const {
    label.Text(kTopLevelLabels[node]);
    if (node != kImportSymbolName && node != kImportDllName)
        return;
    const coff::ImportName& name = m_importNames[node == kImportSymbolName ? 0 : 1];
    const auto* text = reinterpret_cast<const char*>(m_openedBytes.Bytes(name.offset, name.length));
    if (text != nullptr)
        label.Text({text, name.length});
    label.Text("\"");
}

void CoffStructure::FormatHeaderField(uint32_t field, LabelBuffer& label) const {
    const FieldLayout& layout = m_headerFields[field];
    if (const uint8_t* bytes = m_openedBytes.Bytes(0, layout.offset + layout.width))
        FormatField(layout, bytes, label);
}

void CoffStructure::FormatSection(uint32_t section, LabelBuffer& label) const {
    const auto header = ReadSectionHeader(m_openedBytes, section);
    if (!header)
        return;
    label.Text("[0x").Hex(section).Text("] \"").Text(SectionNameText(header->Name)).Text("\"");
}

void CoffStructure::FormatSectionField(uint32_t section, uint32_t field, LabelBuffer& label) const {
    if (const uint8_t* bytes = SectionHeaderBytes(m_openedBytes, section))
        kFieldFormatters<kSectionFields>[field](bytes, label);
}

void CoffStructure::FormatRelocation(uint32_t section, uint32_t entry, LabelBuffer& label) const {
    const uint8_t* bytes = RelocationRecord(section, entry);
    if (bytes == nullptr)
        return;
    const auto relocation = coff::LoadRecord<coff::Relocation>(bytes);
    if (m_machine == coff::kMachineR4000 && relocation.Type == coff::kRelocationMipsPair) {
        // The symbol index field of a MIPS PAIR holds a displacement, not a symbol.
        label.Text(" ");
        return;
    }
    label.Text("[0x").Hex(entry).Text("]");
    if (auto name = SymbolName(m_openedBytes, m_positions, relocation.SymbolTableIndex,
                               LabelBuffer::kMaxLabel))
        label.Text(*name);
}

void CoffStructure::FormatRelocationField(uint32_t section, uint32_t entry, uint32_t field,
                                          LabelBuffer& label) const {
    if (const uint8_t* bytes = RelocationRecord(section, entry))
        kFieldFormatters<kRelocationFields>[field](bytes, label);
}

void CoffStructure::FormatSymbol(uint32_t row, LabelBuffer& label) const {
    const uint32_t index = RecordOfSymbolRow(row);
    const uint8_t* record = SymbolRecord(index);
    if (record == nullptr)
        return;
    // How a record is shown depends on the record before it, whatever that one holds.
    const uint8_t* previous = index == 0 ? nullptr : SymbolRecord(index - 1);
    if (previous != nullptr) {
        const uint8_t auxCount = m_positions.AuxCountOf(previous);
        if (auxCount != 0) {
            const auto name =
                SymbolName(m_openedBytes, m_positions, index - 1, coff::kFileNameTestLength);
            if (coff::IsSectionDefinition(name, auxCount)) {
                // The auxiliary record of a section definition: shown by the section's length.
                FormatField(kSectionDefinitionLength, record, label).Text(" ");
                return;
            }
            if (coff::IsFileNameSymbol(name, auxCount)) {
                // The first of the records that hold a source file name.
                const uint64_t offset = m_positions.SymbolRecordOffset(index);
                const uint64_t span = std::min<uint64_t>(
                    uint64_t{m_positions.m_symbolSize} * auxCount, m_openedBytes.size - offset);
                const auto* text = reinterpret_cast<const char*>(record);
                const char* end = std::find(text, text + span, '\0');
                label.Text("[0x").Hex(index).Text("]").Text(
                    {text, static_cast<size_t>(end - text)});
                return;
            }
        }
    }
    label.Text("[0x").Hex(index).Text("]");
    if (auto name = SymbolName(m_openedBytes, m_positions, index, LabelBuffer::kMaxLabel))
        label.Text(*name);
}

void CoffStructure::FormatSymbolField(uint32_t row, uint32_t field, LabelBuffer& label) const {
    if (const uint8_t* record = SymbolRecord(RecordOfSymbolRow(row)))
        m_symbolFormatters[field](record, label);
}

} // namespace structure
