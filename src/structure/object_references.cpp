// Where an object's values lead: a relocation entry to the symbol it names, a symbol to the
// section it is defined in, a section definition to the section it is associated with, a weak
// external to its tag. Worked out when asked, from the record the node belongs to as it was
// opened, like labels; a value that names nothing the tree lists leads nowhere.

#include "coff/records.h"
#include "coff/tables.h"
#include "structure/coff_structure.h"
#include "structure/record_fields.h"

#include <string>

using namespace coff;

namespace structure {

namespace {

constexpr uint32_t kSymbolTableIndexRow =
    FieldRow(kRelocationFields, offsetof(Relocation, SymbolTableIndex));

} // namespace

std::optional<Reference> CoffStructure::ReferenceOf(NodeId item) const {
    if (!IsValid(item))
        return std::nullopt;
    return ReferenceOfValid(item);
}

std::optional<Reference> CoffStructure::ReferenceOfValid(NodeId item) const {
    const uint32_t index = IndexOf(item);
    switch (KindOf(item)) {
    case NodeKind::Relocation:
        return RelocationReference(index, EntryOf(item));
    case NodeKind::RelocationField:
        if (FieldOf(item) != kSymbolTableIndexRow)
            return std::nullopt;
        return RelocationReference(index, EntryOf(item));
    case NodeKind::Symbol:
        return AuxRecordReference(index);
    case NodeKind::SymbolField:
        return SymbolFieldReference(index, FieldOf(item));
    default:
        return std::nullopt;
    }
}

std::optional<Reference> CoffStructure::RelocationReference(uint32_t section,
                                                            uint32_t entry) const {
    const uint8_t* record = RelocationRecord(section, entry);
    if (record == nullptr)
        return std::nullopt;
    const auto relocation = LoadRecord<Relocation>(record);
    // The symbol index field of a MIPS PAIR holds a displacement, not a symbol.
    if (m_machine == kMachineR4000 && relocation.Type == kRelocationMipsPair)
        return std::nullopt;
    return ToSymbol(relocation.SymbolTableIndex);
}

std::optional<Reference> CoffStructure::SymbolFieldReference(uint32_t row, uint32_t field) const {
    if (field != kSymbolSectionNumberRow)
        return std::nullopt;
    // The fields of an auxiliary record are listed as if it were a symbol; they lead nowhere so.
    const uint32_t record = RecordOfSymbolRow(row);
    const uint8_t* bytes = SymbolRecord(record);
    if (bytes == nullptr || AuxPlaceOf(record))
        return std::nullopt;
    const auto number = static_cast<int32_t>(ReadField(m_symbolFields[field], bytes));
    if (number < 1)
        return std::nullopt; // undefined, absolute, debug: no section
    return ToSection(static_cast<uint32_t>(number));
}

std::optional<Reference> CoffStructure::AuxRecordReference(uint32_t row) const {
    const uint32_t record = RecordOfSymbolRow(row);
    const uint8_t* aux = SymbolRecord(record);
    const auto place = AuxPlaceOf(record);
    if (aux == nullptr || !place || place->position != 0)
        return std::nullopt;
    switch (AuxKindOfOwner(place->owner)) {
    case AuxKind::SectionDefinition: {
        const auto definition = LoadRecord<AuxSectionDefinition>(aux);
        // A big object's sections are numbered in 32 bits: the high half is kept apart.
        uint32_t number = definition.Number;
        if (m_kind == HeaderKind::BigObject)
            number |= uint32_t{definition.NumberHighPart} << 16;
        if (number == 0)
            return std::nullopt;
        return ToSection(number);
    }
    case AuxKind::WeakExternal:
        return ToSymbol(LoadRecord<AuxWeakExternal>(aux).TagIndex);
    default:
        return std::nullopt;
    }
}

std::optional<Reference> CoffStructure::ToSymbol(uint32_t record) const {
    if (record >= m_listedRecords)
        return std::nullopt;
    const NodeId target = MakeItem(NodeKind::Symbol, SymbolRowOfRecord(record));
    if (!IsValid(target))
        return std::nullopt;
    LabelBuffer words;
    words.Text("symbol [0x").Hex(record).Text("]");
    // An index into an auxiliary record names no symbol, though it leads to the record's row.
    const auto name = AuxPlaceOf(record)
                          ? std::nullopt
                          : SymbolName(m_openedBytes, m_positions, record, LabelBuffer::kMaxLabel);
    if (name)
        words.Text(" ").Text(*name);
    return Reference{target, std::string(words.View())};
}

std::optional<Reference> CoffStructure::ToSection(uint32_t number) const {
    if (number == 0 || number > m_listedSections)
        return std::nullopt;
    const uint32_t section = number - 1;
    const NodeId target = MakeItem(NodeKind::Section, section);
    const auto header = ReadSectionHeader(m_openedBytes, section);
    if (!header || !IsValid(target))
        return std::nullopt;
    LabelBuffer words;
    words.Text("section [0x").Hex(section).Text("] ");
    const auto name =
        ResolvedSectionName(m_openedBytes, m_positions, header->Name, LabelBuffer::kMaxLabel);
    words.Text(name ? *name : SectionNameText(header->Name));
    return Reference{target, std::string(words.View())};
}

} // namespace structure
