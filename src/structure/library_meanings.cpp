// What a library's own nodes mean: what an import member imports (a short import member, or the
// object GNU dlltool writes for each import), and a member header's date and mode. A member
// object's nodes mean what they mean in the object alone.

#include "coff/records.h"
#include "coff/tables.h"
#include "structure/library_structure.h"
#include "structure/meaning_text.h"

#include <cstring>

using namespace coff;

namespace structure {

namespace {

using Items = LibraryItems;

// The symbol and the DLL of a short import member, if `member` is one.
struct Import {
    std::string_view symbol;
    std::string_view dll;
};
std::optional<Import> ShortImport(ImageView member) {
    if (HeaderKindOf(member) != HeaderKind::ImportMember)
        return std::nullopt;
    const ImportNames names = FindImportNames(member);
    const auto text = [&](const ImportName& name) {
        return std::string_view(reinterpret_cast<const char*>(member.data) + name.offset,
                                name.length);
    };
    return Import{text(names.symbol), names.dll ? text(*names.dll) : std::string_view()};
}

// The raw data of the section named `name` in an ordinary object, if it lies within the object.
std::optional<ImageView> SectionData(ImageView object, std::string_view name) {
    if (HeaderKindOf(object) != HeaderKind::Ordinary)
        return std::nullopt;
    const TablePositions positions = ComputeTablePositions(object);
    for (uint32_t i = 0; i < positions.m_sectionCount; ++i) {
        const uint8_t* bytes = object.Bytes(positions.SectionHeaderOffset(i), kSectionHeaderSize);
        if (bytes == nullptr)
            return std::nullopt;
        const auto header = LoadRecord<SectionHeader>(bytes);
        if (SectionNameText(header.Name) != name)
            continue;
        const uint8_t* data = object.Bytes(header.PointerToRawData, header.SizeOfRawData);
        if (data == nullptr)
            return std::nullopt;
        return ImageView{data, header.SizeOfRawData};
    }
    return std::nullopt;
}

// The text at the start of `bytes`, up to a NUL or their end.
std::string_view TextIn(ImageView bytes) {
    const auto* text = reinterpret_cast<const char*>(bytes.data);
    const auto* nul = static_cast<const char*>(std::memchr(text, '\0', bytes.size));
    return {text, nul == nullptr ? bytes.size : static_cast<size_t>(nul - text)};
}

// Calls use(name, defined) for every external symbol of an ordinary object.
template <typename Use> void ForEachExternal(ImageView object, Use use) {
    if (HeaderKindOf(object) != HeaderKind::Ordinary)
        return;
    const TablePositions positions = ComputeTablePositions(object);
    for (uint64_t index = 0; index < positions.m_symbolCount;) {
        const auto record = static_cast<uint32_t>(index);
        const uint8_t* bytes = object.Bytes(positions.SymbolRecordOffset(record), kSymbolSize);
        if (bytes == nullptr)
            return;
        const auto symbol = LoadRecord<Symbol>(bytes);
        if (symbol.StorageClass == kSymbolClassExternal) {
            if (const auto name = SymbolName(object, positions, record))
                use(*name, symbol.SectionNumber > 0);
        }
        index += 1 + uint64_t{symbol.NumberOfAuxSymbols};
    }
}

// Calls `use` with the name of every external symbol the object leaves undefined.
template <typename Use> void ForEachUndefined(ImageView object, Use use) {
    ForEachExternal(object, [&](std::string_view name, bool defined) {
        if (!defined)
            use(name);
    });
}

// What a dlltool import object imports: the name after the two-byte hint in its .idata$6. Only an
// object that defines an import address (an "__imp_" symbol) imports: the library's head object
// keeps the DLL's name in a .idata$6 of its own. Empty for any other object, and for an import by
// ordinal, which has no name to give.
std::string_view ImportedName(ImageView object) {
    bool imports = false;
    ForEachExternal(object, [&](std::string_view name, bool defined) {
        imports = imports || (defined && name.starts_with("__imp_"));
    });
    const auto hintName = imports ? SectionData(object, ".idata$6") : std::nullopt;
    if (!hintName || hintName->size <= 2)
        return {};
    return TextIn({hintName->data + 2, hintName->size - 2});
}

} // namespace

std::optional<uint32_t> LibraryStructure::MemberDefining(std::string_view symbol) const {
    if (!m_symbolMembers) {
        m_symbolMembers.emplace();
        if (MemberCount() != 0 &&
            (RoleOf(0) == MemberRole::FirstLinker || RoleOf(0) == MemberRole::FirstLinker64)) {
            const LinkerMemberLayout linker = Linker(0);
            const std::vector<uint32_t>& starts = SymbolNameStarts(0);
            for (uint32_t row = 0; row < starts.size(); ++row) {
                if (const auto member = MemberOfSymbol(0, row))
                    m_symbolMembers->emplace(NameAt(m_labelBytes, linker.strings, starts[row]),
                                             *member);
            }
        }
    }
    const auto found = m_symbolMembers->find(symbol);
    if (found == m_symbolMembers->end())
        return std::nullopt;
    return found->second;
}

std::string_view LibraryStructure::DllOfImportObject(ImageView object) const {
    // The import object names the head, the head names the tail, the tail's .idata$7 the DLL.
    const auto objectOf = [this](std::string_view symbol) -> std::optional<ImageView> {
        const auto member = MemberDefining(symbol);
        if (!member || RoleOf(*member) != MemberRole::Object)
            return std::nullopt;
        return MemberAt(*member).Data(m_labelBytes);
    };
    std::string_view dll;
    ForEachUndefined(object, [&](std::string_view head) {
        const auto headObject = objectOf(head);
        if (!dll.empty() || !headObject)
            return;
        ForEachUndefined(*headObject, [&](std::string_view tail) {
            const auto tailObject = objectOf(tail);
            if (!dll.empty() || !tailObject)
                return;
            if (const auto name = SectionData(*tailObject, ".idata$7"))
                dll = TextIn(*name);
        });
    });
    return dll;
}

void LibraryStructure::PutImport(ImageView member, LabelBuffer& meaning) const {
    Import import;
    if (const auto shortImport = ShortImport(member)) {
        import = *shortImport;
    } else {
        import.symbol = ImportedName(member);
        if (import.symbol.empty())
            return;
        import.dll = DllOfImportObject(member);
    }
    meaning.Text(import.symbol);
    if (!import.dll.empty())
        meaning.Text(" from ").Text(import.dll);
}

std::string_view LibraryStructure::FormatMeaning(NodeId item, LabelBuffer& meaning) const {
    meaning.Clear();
    if (!IsValid(item))
        return meaning.View();
    if (Items::IsInner(item)) {
        uint32_t member;
        NodeId inner;
        const OpenedObject* object = ResolveInner(item, member, inner);
        return object->structure.FormatMeaning(inner, meaning);
    }
    FormatOuterMeaning(item, meaning);
    return meaning.View();
}

void LibraryStructure::MeanHeaderField(uint32_t member, uint32_t field,
                                       LabelBuffer& meaning) const {
    const std::string_view text =
        MemberHeaderFieldText(m_labelBytes, MemberAt(member).headerOffset, field);
    if (field == static_cast<uint32_t>(MemberHeaderField::Date))
        PutDecimalTimeStamp(text, meaning);
    else if (field == static_cast<uint32_t>(MemberHeaderField::Mode))
        PutFileMode(text, meaning);
}

} // namespace structure
