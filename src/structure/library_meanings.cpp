// What a library's own nodes mean: what an import member imports, and a member header's date and
// mode. A member object's nodes mean what they mean in the object alone.

#include "coff/tables.h"
#include "structure/library_structure.h"
#include "structure/meaning_text.h"

using namespace coff;
using namespace treectrl;

namespace structure {

namespace {

using Kind = LibraryNodeKind;
using Items = CLibraryItems;

// "CreateFileW from KERNEL32.dll" for a short import member; nothing for any other member.
void PutImport(ImageView member, LabelBuffer& meaning) {
    if (HeaderKindOf(member) != HeaderKind::ImportMember)
        return;
    const ImportNames names = FindImportNames(member);
    const auto text = [&](const ImportName& name) {
        return std::string_view(reinterpret_cast<const char*>(member.data) + name.offset,
                                name.length);
    };
    meaning.Text(text(names.symbol));
    if (names.dll)
        meaning.Text(" from ").Text(text(*names.dll));
}

} // namespace

std::string_view CLibraryStructure::FormatMeaning(NodeId item, LabelBuffer& meaning) const {
    meaning.Clear();
    if (!IsValid(item))
        return meaning.View();
    if (Items::IsInner(item)) {
        uint32_t member;
        NodeId inner;
        const OpenedObject* object = ResolveInner(item, member, inner);
        return object->structure.FormatMeaning(inner, meaning);
    }
    const uint32_t member = Items::OuterMember(item);
    switch (Items::OuterKind(item)) {
    case Kind::Member:
        if (RoleOf(member) == MemberRole::Object)
            PutImport(MemberAt(member).Data(m_labelBytes), meaning);
        break;
    case Kind::HeaderField: {
        const uint32_t field = Items::OuterIndex(item);
        const std::string_view text =
            MemberHeaderFieldText(m_labelBytes, MemberAt(member).headerOffset, field);
        if (field == static_cast<uint32_t>(MemberHeaderField::Date))
            PutDecimalTimeStamp(text, meaning);
        else if (field == static_cast<uint32_t>(MemberHeaderField::Mode))
            PutFileMode(text, meaning);
        break;
    }
    default:
        break;
    }
    return meaning.View();
}

} // namespace structure
