// What the values of an object's headers and relocation entries mean, worked out when a node's
// tooltip or the dump's --explain asks, from the bytes as the image was opened (as labels are).

#include "coff/coff_format.h"
#include "coff/constant_names.h"
#include "coff/names.h"
#include "coff/records.h"
#include "structure/coff_structure.h"
#include "structure/meaning_text.h"
#include "structure/record_fields.h"

#include <algorithm>

using namespace coff;

namespace structure {

namespace {

LabelBuffer& PutClassId(const uint8_t* id, LabelBuffer& meaning) {
    if (std::equal(kBigObjectClassId.begin(), kBigObjectClassId.end(), id))
        return meaning.Text("the big-object class id");
    return meaning.Text("unknown");
}

} // namespace

void CoffStructure::MeanField(const FieldLayout& field, const uint8_t* record,
                              LabelBuffer& meaning) const {
    const uint32_t value = field.width == kClassIdSize ? 0 : ReadField(field, record);
    switch (field.kind) {
    case ValueKind::Plain:
        return;
    case ValueKind::Machine:
        PutConstant(MachineConstant(static_cast<uint16_t>(value)), meaning);
        return;
    case ValueKind::TimeDateStamp:
        PutTimeStamp(value, meaning);
        return;
    case ValueKind::FileCharacteristics:
        PutFlags(value, FileCharacteristicFlags(), meaning);
        return;
    case ValueKind::ClassId:
        PutClassId(record + field.offset, meaning);
        return;
    case ValueKind::SectionCharacteristics:
        PutFlags(value, SectionCharacteristicFlags(), meaning);
        return;
    case ValueKind::SymbolIndex:
        PutSymbolName(value, meaning);
        return;
    case ValueKind::RelocationType:
        PutConstant(RelocationTypeConstant(m_machine, static_cast<uint16_t>(value)), meaning);
        return;
    case ValueKind::SectionNumber:
        PutSectionNumber(static_cast<int32_t>(value), meaning);
        return;
    case ValueKind::SymbolType: {
        // Its base type and its complex type, two names that say which they are.
        const auto type = static_cast<uint16_t>(value);
        PutConstant(SymbolBaseTypeConstant(type), meaning).Text(", ");
        PutConstant(SymbolComplexTypeConstant(type), meaning);
        return;
    }
    case ValueKind::StorageClass:
        PutConstant(StorageClassConstant(static_cast<uint8_t>(value)), meaning);
        return;
    case ValueKind::ImportType:
        PutConstant(ImportTypeConstant(static_cast<uint16_t>(value)), meaning);
        return;
    case ValueKind::ImportNameType:
        PutConstant(ImportNameTypeConstant(static_cast<uint16_t>(value)), meaning);
        return;
    }
}

void CoffStructure::PutSymbolName(uint32_t index, LabelBuffer& meaning) const {
    const auto name = SymbolName(m_openedBytes, m_positions, index, LabelBuffer::kMaxLabel);
    meaning.Text(name ? *name : std::string_view("unknown"));
}

void CoffStructure::PutSectionNumber(int32_t number, LabelBuffer& meaning) const {
    switch (number) {
    case 0:
        meaning.Text("IMAGE_SYM_UNDEFINED");
        return;
    case -1:
        meaning.Text("IMAGE_SYM_ABSOLUTE");
        return;
    case -2:
        meaning.Text("IMAGE_SYM_DEBUG");
        return;
    default:
        break;
    }
    // Sections are numbered from 1; a number past the table names nothing.
    const uint8_t* header = nullptr;
    if (number > 0 && static_cast<uint32_t>(number) <= m_positions.m_sectionCount)
        header = SectionHeaderBytes(m_openedBytes, static_cast<uint32_t>(number) - 1);
    // The name is the header's first field: read in place, a dump asks it of every symbol.
    const auto name = header ? ResolvedSectionName(m_openedBytes, m_positions,
                                                   *reinterpret_cast<const char(*)[8]>(header),
                                                   LabelBuffer::kMaxLabel)
                             : std::nullopt;
    meaning.Text(name ? *name : std::string_view("unknown"));
}

void CoffStructure::MeanHeaderField(uint32_t field, LabelBuffer& meaning) const {
    const FieldLayout& layout = m_headerFields[field];
    if (const uint8_t* header = m_openedBytes.Bytes(0, layout.offset + layout.width))
        MeanField(layout, header, meaning);
}

void CoffStructure::MeanSection(uint32_t section, LabelBuffer& meaning) const {
    // Only a long name needs saying: a short one is the label's.
    const auto header = ReadSectionHeader(m_openedBytes, section);
    if (!header || header->Name[0] != '/')
        return;
    const auto name =
        ResolvedSectionName(m_openedBytes, m_positions, header->Name, LabelBuffer::kMaxLabel);
    meaning.Text(name ? *name : std::string_view("unknown"));
}

void CoffStructure::MeanSectionField(uint32_t section, uint32_t field, LabelBuffer& meaning) const {
    if (const uint8_t* header = SectionHeaderBytes(m_openedBytes, section))
        MeanField(kSectionFields[field], header, meaning);
}

void CoffStructure::MeanRelocationField(uint32_t section, uint32_t entry, uint32_t field,
                                        LabelBuffer& meaning) const {
    const uint8_t* record = RelocationRecord(section, entry);
    if (record == nullptr)
        return;
    const FieldLayout& layout = kRelocationFields[field];
    // The symbol index field of a MIPS PAIR holds a displacement, not a symbol.
    if (layout.kind == ValueKind::SymbolIndex && m_machine == kMachineR4000 &&
        LoadRecord<Relocation>(record).Type == kRelocationMipsPair)
        return;
    MeanField(layout, record, meaning);
}

} // namespace structure
