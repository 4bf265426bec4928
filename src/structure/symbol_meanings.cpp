// What symbol records and their auxiliary records mean. A row under "Symbols" is an auxiliary
// record when the symbol before it in the table's chain of records says so; which kind of record
// it is follows from that symbol, as the format and the linkers read it.

#include "coff/coff_format.h"
#include "coff/constant_names.h"
#include "coff/records.h"
#include "structure/coff_structure.h"
#include "structure/meaning_text.h"
#include "structure/record_fields.h"

#include <algorithm>
#include <cstring>

using namespace coff;

namespace structure {

namespace {

constexpr uint8_t kSymbolClassFunctionLines = 0x65; // .bf, .lf, .ef
constexpr uint8_t kSymbolClassWeakExternal = 0x69;
constexpr uint8_t kSymbolClassClrToken = 0x6B;
constexpr uint16_t kComplexTypeFunction = 2;

using AuxKind = CoffStructure::AuxKind;

// The kind of the auxiliary records that follow `symbol`, tested in the order llvm-readobj and the
// linkers test it: a function definition before a weak external before the rest.
AuxKind AuxKindOf(uint8_t storageClass, int32_t sectionNumber, uint32_t value, uint16_t type) {
    const bool external = storageClass == kSymbolClassExternal;
    if (external && (type & 0xF) == 0 && ((type >> 4) & 0x3) == kComplexTypeFunction &&
        sectionNumber > 0)
        return AuxKind::FunctionDefinition;
    if ((external && sectionNumber == 0 && value == 0) || storageClass == kSymbolClassWeakExternal)
        return AuxKind::WeakExternal;
    if (storageClass == kSymbolClassFile)
        return AuxKind::FileName;
    // C++/CLI writes section definitions for absolute external symbols too.
    if (storageClass == kSymbolClassStatic || (external && sectionNumber == -1))
        return AuxKind::SectionDefinition;
    if (storageClass == kSymbolClassClrToken)
        return AuxKind::ClrToken;
    if (storageClass == kSymbolClassFunctionLines)
        return AuxKind::FunctionLines;
    return AuxKind::Unknown;
}

} // namespace

const CoffStructure::AuxIndex& CoffStructure::Auxiliaries() const {
    if (!m_auxIndex) {
        // One pass over the table's last bytes, as a reader walks it: a symbol, then its
        // auxiliary records, then the next symbol.
        AuxIndex index;
        const uint32_t size = m_positions.m_symbolSize;
        const uint8_t* table =
            m_openedBytes.Bytes(m_positions.m_symbolTableOffset, uint64_t{size} * m_listedRecords);
        for (uint64_t record = 0; record < m_listedRecords;) {
            // NumberOfAuxSymbols, the last byte of either record size. (The table is null when no
            // record is listed, so no pointer is formed from it before the loop.)
            const uint8_t auxCount = table[size * record + size - 1];
            if (auxCount != 0) {
                index.owners.push_back(static_cast<uint32_t>(record));
                index.last = static_cast<uint32_t>(record + auxCount);
            }
            record += 1 + uint64_t{auxCount};
        }
        m_auxIndex = std::move(index);
    }
    return *m_auxIndex;
}

std::optional<CoffStructure::AuxPlace> CoffStructure::AuxPlaceOf(uint32_t record) const {
    const AuxIndex& index = Auxiliaries();
    // Most symbols lie past the last auxiliary record: a dump of millions asks for each of them.
    if (index.owners.empty() || record > index.last || record <= index.owners.front())
        return std::nullopt;
    const auto after = std::upper_bound(index.owners.begin(), index.owners.end(), record);
    const uint32_t owner = *(after - 1);
    if (owner == record || record - owner > m_positions.AuxCountOf(SymbolRecord(owner)))
        return std::nullopt;
    return AuxPlace{owner, record - owner - 1};
}

const CoffStructure::SymbolRowPlace& CoffStructure::PlaceOfSymbolRow(uint32_t row) const {
    // A row and then its five fields are asked in turn: the row is worked out once for them.
    if (m_lastSymbolRow.row != row) {
        const uint32_t record = RecordOfSymbolRow(row);
        m_lastSymbolRow = {row, record, AuxPlaceOf(record)};
    }
    return m_lastSymbolRow;
}

void CoffStructure::MeanSymbol(uint32_t row, LabelBuffer& meaning) const {
    const SymbolRowPlace& place = PlaceOfSymbolRow(row);
    if (place.aux)
        DecodeAuxRecord(*place.aux, place.record, meaning);
}

void CoffStructure::MeanSymbolField(uint32_t row, uint32_t field, LabelBuffer& meaning) const {
    if (m_symbolFields[field].kind == ValueKind::Plain)
        return;
    // The fields of an auxiliary record are listed as if it were a symbol; they mean nothing so.
    const SymbolRowPlace& place = PlaceOfSymbolRow(row);
    if (place.aux)
        return;
    if (const uint8_t* bytes = SymbolRecord(place.record))
        MeanField(m_symbolFields[field], bytes, meaning);
}

CoffStructure::AuxKind CoffStructure::AuxKindOfOwner(uint32_t owner) const {
    const uint8_t* symbol = SymbolRecord(owner);
    if (symbol == nullptr)
        return AuxKind::Unknown;
    const auto field = [&](uint32_t row) { return ReadField(m_symbolFields[row], symbol); };
    return AuxKindOf(static_cast<uint8_t>(field(kSymbolStorageClassRow)),
                     static_cast<int32_t>(field(kSymbolSectionNumberRow)), field(kSymbolValueRow),
                     static_cast<uint16_t>(field(kSymbolTypeRow)));
}

void CoffStructure::DecodeAuxRecord(const AuxPlace& place, uint32_t record,
                                    LabelBuffer& meaning) const {
    const uint8_t* owner = SymbolRecord(place.owner);
    const uint8_t* aux = SymbolRecord(record);
    if (owner == nullptr || aux == nullptr)
        return;
    RecordPairs pairs(meaning);
    switch (AuxKindOfOwner(place.owner)) {
    case AuxKind::FunctionDefinition: {
        const auto def = LoadRecord<AuxFunctionDefinition>(aux);
        pairs.Hex("TagIndex", def.TagIndex)
            .Hex("TotalSize", def.TotalSize)
            .Hex("PointerToLinenumber", def.PointerToLinenumber)
            .Hex("PointerToNextFunction", def.PointerToNextFunction);
        return;
    }
    case AuxKind::WeakExternal: {
        const auto weak = LoadRecord<AuxWeakExternal>(aux);
        pairs.Hex("TagIndex", weak.TagIndex);
        PutSymbolName(weak.TagIndex, meaning.Text(" ("));
        meaning.Text(")");
        PutConstant(WeakExternSearchConstant(weak.Characteristics), pairs.Pair("Characteristics"));
        return;
    }
    case AuxKind::FileName: {
        // The name fills the auxiliary records from the first on; from this one, what is left.
        const uint32_t count = m_positions.AuxCountOf(owner) - place.position;
        const uint64_t offset = m_positions.SymbolRecordOffset(record);
        const uint64_t span = std::min<uint64_t>(uint64_t{m_positions.m_symbolSize} * count,
                                                 m_openedBytes.size - offset);
        const auto* text = reinterpret_cast<const char*>(aux);
        const auto* nul = static_cast<const char*>(std::memchr(text, '\0', span));
        pairs.Pair("FileName")
            .Text({text, nul == nullptr ? span : static_cast<size_t>(nul - text)});
        return;
    }
    case AuxKind::SectionDefinition: {
        const auto def = LoadRecord<AuxSectionDefinition>(aux);
        // A big object's sections are numbered in 32 bits: the high half is kept apart.
        uint32_t number = def.Number;
        if (m_kind == HeaderKind::BigObject)
            number |= uint32_t{def.NumberHighPart} << 16;
        pairs.Hex("Length", def.Length)
            .Hex("NumberOfRelocations", def.NumberOfRelocations)
            .Hex("NumberOfLinenumbers", def.NumberOfLinenumbers)
            .Hex("CheckSum", def.CheckSum)
            .Hex("Number", number);
        LabelBuffer& selection = pairs.Pair("Selection");
        if (def.Selection == 0)
            selection.Text("none");
        else
            PutConstant(ComdatSelectionConstant(def.Selection), selection);
        return;
    }
    case AuxKind::ClrToken: {
        const auto token = LoadRecord<AuxClrToken>(aux);
        pairs.Hex("AuxType", token.AuxType).Hex("SymbolTableIndex", token.SymbolTableIndex);
        PutSymbolName(token.SymbolTableIndex, meaning.Text(" ("));
        meaning.Text(")");
        return;
    }
    case AuxKind::FunctionLines: {
        const auto lines = LoadRecord<AuxBeginEndFunction>(aux);
        pairs.Hex("Linenumber", lines.Linenumber)
            .Hex("PointerToNextFunction", lines.PointerToNextFunction);
        return;
    }
    case AuxKind::Unknown:
        return;
    }
}

} // namespace structure
