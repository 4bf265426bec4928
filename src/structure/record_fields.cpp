#include "structure/record_fields.h"

#include "coff/image.h"
#include "coff/names.h"

uint32_t ReadField(const FieldLayout& field, const uint8_t* record) {
    const uint8_t* bytes = record + field.offset;
    switch (field.width) {
    case 1:
        return field.isSigned ? static_cast<uint32_t>(static_cast<int8_t>(bytes[0])) : bytes[0];
    case 2: {
        const uint16_t value = LoadU16(bytes);
        return field.isSigned ? static_cast<uint32_t>(static_cast<int16_t>(value)) : value;
    }
    default:
        return LoadU32(bytes);
    }
}

LabelBuffer& FormatField(const FieldLayout& field, const uint8_t* record, LabelBuffer& label) {
    const uint32_t value = ReadField(field, record);
    label.Text(field.label).Hex(value);
    switch (field.name) {
    case FieldName::None:
        return label;
    case FieldName::Machine:
        return label.Text("(").Text(MachineName(static_cast<uint16_t>(value))).Text(")");
    case FieldName::SymbolType:
        return label.Text("(").Text(SymbolTypeName(static_cast<uint16_t>(value))).Text(")");
    case FieldName::StorageClass:
        return label.Text("(").Text(StorageClassName(static_cast<uint8_t>(value))).Text(")");
    }
    return label;
}
