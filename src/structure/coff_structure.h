// The structure tree of a COFF object and the byte range each node stands for, computed from the
// image when asked. A node is an identity (what it stands for, packed in 64 bits); opening an
// image works out only the table positions, how many relocation entries each section lists, and
// where the ".file" entries whose file-name records get a single row lie. Free of widget code:
// the window, the command-line dump and the tests all ask the same source.
#pragma once

#include "coff/image.h"
#include "coff/records.h"
#include "coff/tables.h"
#include "structure/node_source.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace structure {

struct FieldLayout;
class SmallestHolder;
using FieldFormatter = void (*)(const uint8_t* record, LabelBuffer& label);

class CoffStructure final : public NodeSource {
public:
    // What a node stands for; the values are part of its identity.
    enum class NodeKind : uint8_t {
        Coff = 1,
        TopLevel,        // index: which one (TopLevelNode)
        HeaderField,     // field of the file header
        Section,         // index: section
        SectionField,    // index: section, field
        Relocation,      // index: section, entry
        RelocationField, // index: section, entry, field
        Symbol,          // index: row under "Symbols"
        SymbolField,     // index: row under "Symbols", field
    };
    // The nodes below "COFF". An object with tables lists the first five in this order; a short
    // import member its header and its names; any other anonymous object its header and its data.
    enum TopLevelNode : uint32_t {
        kHeader,
        kOptheader,
        kSections,
        kSymbols,
        kStrings,
        kImportSymbolName,
        kImportDllName,
        kOpaqueData,
    };

    // What the auxiliary records after a symbol hold, as the symbol tells.
    enum class AuxKind : uint8_t {
        FunctionDefinition,
        WeakExternal,
        FileName,
        SectionDefinition,
        ClrToken,
        FunctionLines,
        Unknown
    };

    static constexpr NodeId MakeItem(NodeKind kind, uint32_t index, uint32_t entry = 0,
                                     uint32_t field = 0) {
        return (uint64_t{static_cast<uint8_t>(kind)} << 56) | (uint64_t{field & 0xFF} << 48) |
               (uint64_t{entry & 0xFFFF} << 32) | index;
    }
    static constexpr NodeKind KindOf(NodeId item) { return static_cast<NodeKind>(item >> 56); }
    static constexpr uint32_t IndexOf(NodeId item) { return static_cast<uint32_t>(item); }
    static constexpr uint32_t EntryOf(NodeId item) { return (item >> 32) & 0xFFFF; }
    static constexpr uint32_t FieldOf(NodeId item) { return (item >> 48) & 0xFF; }

    // Shows `image`, which must have been accepted and must outlive the source's use of it.
    void Open(coff::ImageView image);
    // Shows `image` as `openedBytes` lay out: which nodes exist and their labels come from
    // `openedBytes` (the bytes as they were when the image was first opened, accepted, kept
    // unchanged and alive while the source uses them), ranges from `image` as it is now. For
    // bytes that have been written into since they were opened; Open(image) is Open(image, image).
    void Open(coff::ImageView image, coff::ImageView openedBytes);
    // Shows nothing, and gives back what Open took.
    void Close();
    bool IsOpen() const { return m_image.data != nullptr; }
    // Call before anything writes into the image. Labels then keep the values the image held
    // when it was opened (they come from a private copy of those bytes, taken by the first call),
    // while ranges go on reading the image as it is. Until then nothing is copied, nor ever when
    // the opened bytes were given apart from the image. False when the copy cannot be allocated:
    // labels then follow the image.
    bool KeepOpenedBytes();

    bool IsValid(NodeId item) const override;
    uint32_t ChildCount(NodeId item) const override;
    NodeId Child(NodeId item, uint32_t row) const override;
    NodeId Parent(NodeId item) const override;
    uint32_t Row(NodeId item) const override;
    std::string_view FormatLabel(NodeId item, LabelBuffer& label) const override;
    // What the value of `item` means, or its record decoded; empty where the label says all.
    std::string_view FormatMeaning(NodeId item, LabelBuffer& meaning) const override;
    // Where the value of `item` leads (object_references.cpp): a relocation to its symbol, a
    // symbol to its section, a section definition to its associated section, a weak external to
    // its tag; read from the bytes as opened, like labels.
    std::optional<Reference> ReferenceOf(NodeId item) const override;

    // The range that selecting `item` frames, if any. Headers and records are read from the image
    // at the time of the call, so bytes pasted since the image was opened count.
    std::optional<ByteRange> RangeForItem(NodeId item) const override;

    // The node that holds byte `offset` of the image: of the nodes whose range holds it the one
    // with the smallest range, "COFF" when no other does; kNoItem past the image
    // (node_at_offset.cpp).
    NodeId NodeAt(uint32_t offset) const override;

    const coff::TablePositions& Positions() const { return m_positions; }
    // The symbol record shown on row `row` of "Symbols".
    uint32_t RecordOfSymbolRow(uint32_t row) const;
    // The row of "Symbols" that shows symbol record `record` (a file name's row for each of its
    // records).
    uint32_t SymbolRowOfRecord(uint32_t record) const;

private:
    // Walks every node this source gives it, so it may skip checking each one again.
    friend class DisplayOrderWalk;
    friend class TreeFind;
    // What each kind of node is: one descriptor per NodeKind (node_kinds.cpp).
    struct Kinds;

    // The answers for a node known to be valid (kRootNode too, for the child calls).
    uint32_t ChildCountOfValid(NodeId item) const;
    NodeId ChildOfValid(NodeId item,
                        uint32_t row) const; // row below ChildCountOfValid
    std::string_view FormatValidLabel(NodeId item, LabelBuffer& label) const;
    std::optional<ByteRange> RangeForValid(NodeId item) const;
    std::string_view FormatValidMeaning(NodeId item, LabelBuffer& meaning) const;

    // A ".file" entry whose file name fills `count` records from `record`: one row for them all.
    struct FileNameSpan {
        uint32_t record;
        uint32_t row;        // the row of `record`
        uint32_t hiddenRows; // records after `record` listed in no row, this span's included
    };

    void ListHeader();
    void FindImportNames();
    void CountRelocations();
    uint32_t TopLevelRowOf(uint32_t node) const;
    void FindFileNameSpans();

    // Byte to node (node_at_offset.cpp).
    void ConsiderSectionTargets(uint32_t section, uint32_t offset, SmallestHolder& holder) const;
    void ConsiderSymbolRow(uint32_t offset, SmallestHolder& holder) const;

    void FormatTopLevel(uint32_t node, LabelBuffer& label) const;
    void FormatHeaderField(uint32_t field, LabelBuffer& label) const;
    void FormatSection(uint32_t section, LabelBuffer& label) const;
    void FormatSectionField(uint32_t section, uint32_t field, LabelBuffer& label) const;
    void FormatRelocation(uint32_t section, uint32_t entry, LabelBuffer& label) const;
    void FormatRelocationField(uint32_t section, uint32_t entry, uint32_t field,
                               LabelBuffer& label) const;
    void FormatSymbol(uint32_t row, LabelBuffer& label) const;
    void FormatSymbolField(uint32_t row, uint32_t field, LabelBuffer& label) const;

    // Meanings (coff_meanings.cpp, symbol_meanings.cpp).
    void MeanHeaderField(uint32_t field, LabelBuffer& meaning) const;
    void MeanSection(uint32_t section, LabelBuffer& meaning) const;
    void MeanSectionField(uint32_t section, uint32_t field, LabelBuffer& meaning) const;
    void MeanRelocationField(uint32_t section, uint32_t entry, uint32_t field,
                             LabelBuffer& meaning) const;
    void MeanSymbol(uint32_t row, LabelBuffer& meaning) const;
    void MeanSymbolField(uint32_t row, uint32_t field, LabelBuffer& meaning) const;
    // The meaning of `field` of the record at `record`, by the kind of value it holds.
    void MeanField(const FieldLayout& field, const uint8_t* record, LabelBuffer& meaning) const;
    // Symbol `index`'s name, or "unknown".
    void PutSymbolName(uint32_t index, LabelBuffer& meaning) const;
    // What a symbol's SectionNumber says: a reserved number's constant or the section's name.
    void PutSectionNumber(int32_t number, LabelBuffer& meaning) const;
    // The symbol record that owns auxiliary record `record`, and the record's place after it.
    struct AuxPlace {
        uint32_t owner;
        uint32_t position; // 0 for the first auxiliary record
    };
    std::optional<AuxPlace> AuxPlaceOf(uint32_t record) const;
    void DecodeAuxRecord(const AuxPlace& place, uint32_t record, LabelBuffer& meaning) const;
    // What the auxiliary records of symbol record `owner` hold.
    AuxKind AuxKindOfOwner(uint32_t owner) const;

    // References (object_references.cpp).
    std::optional<Reference> ReferenceOfValid(NodeId item) const;
    std::optional<Reference> RelocationReference(uint32_t section, uint32_t entry) const;
    std::optional<Reference> SymbolFieldReference(uint32_t row, uint32_t field) const;
    std::optional<Reference> AuxRecordReference(uint32_t row) const;
    // Symbol record `record`'s row, or section `number` (counted from 1), when the tree lists it.
    std::optional<Reference> ToSymbol(uint32_t record) const;
    std::optional<Reference> ToSection(uint32_t number) const;

    std::optional<ByteRange> RangeForTopLevel(uint32_t row) const;
    std::optional<ByteRange> RangeForHeaderField(uint32_t field) const;
    std::optional<ByteRange> RangeForSection(uint32_t section) const;
    std::optional<ByteRange> RangeForSectionField(uint32_t section, uint32_t field) const;
    std::optional<ByteRange> RangeForSectionTarget(uint32_t section, uint32_t field) const;
    std::optional<ByteRange> RangeForRelocation(uint32_t section, uint32_t entry) const;
    std::optional<ByteRange> RangeForRelocationField(uint32_t section, uint32_t entry,
                                                     uint32_t field) const;
    std::optional<ByteRange> RangeForSymbol(uint32_t row) const;
    std::optional<ByteRange> RangeForSymbolField(uint32_t row, uint32_t field) const;

    // Section `section`'s header as `bytes` hold it: the image for ranges, m_openedBytes for
    // labels.
    const uint8_t* SectionHeaderBytes(coff::ImageView bytes, uint32_t section) const {
        return bytes.Bytes(m_positions.SectionHeaderOffset(section), coff::kSectionHeaderSize);
    }
    std::optional<coff::SectionHeader> ReadSectionHeader(coff::ImageView bytes,
                                                         uint32_t section) const;
    // Records as labels show them.
    const uint8_t* RelocationRecord(uint32_t section, uint32_t entry) const {
        return m_openedBytes.Bytes(
            coff::RelocationRecordOffset(m_relocations[section].pointer, entry),
            coff::kRelocationSize);
    }
    const uint8_t* SymbolRecord(uint32_t record) const {
        return m_openedBytes.Bytes(m_positions.SymbolRecordOffset(record),
                                   m_positions.m_symbolSize);
    }

    // The image as it is now, which ranges read.
    coff::ImageView m_image;
    // The bytes as they were opened, which the layout was worked out from and labels are
    // formatted from: the image itself until something is about to write into it, then
    // m_openedCopy; or the bytes given to Open apart from the image.
    coff::ImageView m_openedBytes;
    std::unique_ptr<uint8_t[]> m_openedCopy;
    coff::TablePositions m_positions;
    coff::HeaderKind m_kind = coff::HeaderKind::Ordinary;
    uint16_t m_machine = 0;
    // What the object's kind lists below "COFF", and the fields of its header that lie within
    // the image.
    const TopLevelNode* m_topLevel = nullptr;
    uint32_t m_topLevelRows = 0;
    const FieldLayout* m_headerFields = nullptr;
    uint32_t m_headerFieldCount = 0;
    uint32_t m_headerSize = 0;
    // The fields of a symbol record of the object's record size, and their formatters.
    const FieldLayout* m_symbolFields = nullptr;
    const FieldFormatter* m_symbolFormatters = nullptr;
    // A short import member's symbol name and DLL name.
    coff::ImportName m_importNames[2] = {};
    // The opaque data of an anonymous object of another kind.
    ByteRange m_opaqueData = {0, 0};
    uint32_t m_listedSections = 0;
    // What each listed section's NumberOfRelocations node lists: the entries from where the
    // section's relocations lay when the image was opened.
    struct RelocationList {
        uint32_t pointer;
        uint16_t count;
    };
    std::vector<RelocationList> m_relocations;
    // Records that lie wholly within the image, counted from the first.
    uint32_t m_listedRecords = 0;
    uint32_t m_symbolRows = 0;
    std::vector<FileNameSpan> m_fileNameSpans;
    // The symbol records, in order, that have auxiliary records, as a reader walks the table from
    // the first record, and the last auxiliary record: worked out the first time a meaning needs
    // to tell a symbol from an auxiliary record, and only then.
    struct AuxIndex {
        std::vector<uint32_t> owners;
        uint32_t last = 0;
    };
    const AuxIndex& Auxiliaries() const;
    mutable std::optional<AuxIndex> m_auxIndex;
    // The row under "Symbols" whose meaning was asked last: its record, and where the record
    // lies among a symbol's auxiliary records if it is one.
    struct SymbolRowPlace {
        uint32_t row = UINT32_MAX;
        uint32_t record = 0;
        std::optional<AuxPlace> aux;
    };
    const SymbolRowPlace& PlaceOfSymbolRow(uint32_t row) const;
    mutable SymbolRowPlace m_lastSymbolRow;
};

} // namespace structure
