// Where a library's values lead: a linker member's symbol or offset row to the member it names, a
// header's "/123" to that long name, and inside a member object whatever the object's own values
// lead to, in the library's identities. Read from the bytes as the library was opened, like labels.

#include "structure/library_structure.h"

#include <algorithm>
#include <string>

using namespace coff;

namespace structure {

namespace {

using Kind = LibraryNodeKind;
using Items = LibraryItems;

} // namespace

std::optional<Reference> LibraryStructure::ReferenceOf(NodeId item) const {
    if (!IsValid(item))
        return std::nullopt;
    if (!Items::IsInner(item))
        return OuterReference(item);
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    auto reference = object->structure.ReferenceOf(inner);
    if (!reference)
        return std::nullopt;
    reference->target = FromObjectItem(member, *object, reference->target);
    if (reference->target == kNoItem)
        return std::nullopt;
    return reference;
}

std::optional<Reference> LibraryStructure::ToMember(std::optional<uint32_t> member) const {
    if (!member || *member >= MemberCount())
        return std::nullopt;
    LabelBuffer words;
    words.Text("member [0x").Hex(*member).Text("] ");
    words.Text(ArchiveMemberName(m_labelBytes, m_layout, *member));
    return Reference{Items::Outer(Kind::Member, *member), std::string(words.View())};
}

std::optional<Reference> LibraryStructure::ToLongName(uint32_t member) const {
    const auto offset =
        LongNameOffset(MemberHeaderFieldText(m_labelBytes, MemberAt(member).headerOffset,
                                             static_cast<uint32_t>(MemberHeaderField::Name)));
    if (!offset || !m_layout.longNames)
        return std::nullopt;
    // Only an offset where a name starts names one.
    const std::vector<LongNameEntry>& names = LongNames();
    const auto found =
        std::lower_bound(names.begin(), names.end(), *offset,
                         [](const LongNameEntry& name, uint32_t at) { return name.offset < at; });
    if (found == names.end() || found->offset != *offset)
        return std::nullopt;
    LabelBuffer words;
    words.Text("long name 0x").Hex(*offset);
    return Reference{Items::Outer(Kind::LongName, *m_layout.longNames,
                                  static_cast<uint32_t>(found - names.begin())),
                     std::string(words.View())};
}

} // namespace structure
