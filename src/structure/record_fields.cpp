#include "structure/record_fields.h"

#include "coff/image.h"
#include "coff/names.h"
#include "common/hex_digits.h"

using namespace coff;
using namespace common;

namespace structure {

namespace {

// Writes `count` bytes from `bytes` as upper-case hex digits, two per byte, in the order given.
LabelBuffer& PutBytes(const uint8_t* bytes, size_t count, LabelBuffer& label) {
    for (size_t i = 0; i < count; ++i) {
        char pair[2];
        PutHexByte(bytes[i], HexCase::kUpper, pair);
        label.Text({pair, 2});
    }
    return label;
}

// A class id in its registry form, {D1BAA1C7-BAEE-4BA9-AF20-FAF66AA4DCB8}: the first three
// groups are little-endian numbers, the last two bytes as stored.
LabelBuffer& PutGuid(const uint8_t* id, LabelBuffer& label) {
    const uint8_t first[] = {id[3], id[2], id[1], id[0]};
    const uint8_t second[] = {id[5], id[4]};
    const uint8_t third[] = {id[7], id[6]};
    PutBytes(first, 4, label.Text("{"));
    PutBytes(second, 2, label.Text("-"));
    PutBytes(third, 2, label.Text("-"));
    PutBytes(id + 8, 2, label.Text("-"));
    return PutBytes(id + 10, 6, label.Text("-")).Text("}");
}

LabelBuffer& PutName(std::string_view name, LabelBuffer& label) {
    return label.Text("(").Text(name).Text(")");
}

} // namespace

LabelBuffer& FormatClassId(const uint8_t* id, LabelBuffer& label) {
    return PutGuid(id, label);
}

LabelBuffer& FormatValueName(ValueKind kind, uint32_t value, LabelBuffer& label) {
    switch (kind) {
    case ValueKind::Machine:
        return PutName(MachineName(static_cast<uint16_t>(value)), label);
    case ValueKind::SymbolType:
        return PutName(SymbolTypeName(static_cast<uint16_t>(value)), label);
    case ValueKind::StorageClass:
        return PutName(StorageClassName(static_cast<uint8_t>(value)), label);
    case ValueKind::ImportType:
        return PutName(ImportTypeName(static_cast<uint16_t>(value)), label);
    case ValueKind::ImportNameType:
        return PutName(ImportNameTypeName(static_cast<uint16_t>(value)), label);
    default:
        return label;
    }
    return label;
}

} // namespace structure
