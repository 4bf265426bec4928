// The shape of a library's tree: the members in file order below "Archive", each with its header
// and what it holds, and the nodes of member objects translated to and from the objects' own.

#include "structure/library_structure.h"

#include "structure/record_fields.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

using namespace coff;

namespace structure {

namespace {

using Kind = LibraryNodeKind;
using ObjectKind = CoffStructure::NodeKind;
using Items = LibraryItems;

bool IsRelocationKind(uint32_t kind) {
    return kind == static_cast<uint32_t>(ObjectKind::Relocation) ||
           kind == static_cast<uint32_t>(ObjectKind::RelocationField);
}

} // namespace

void LibraryStructure::Open(ImageView image) {
    Close();
    m_image = image;
    m_labelBytes = image;
    m_layout = ReadArchiveLayout(image);
    m_items = LibraryItems(MemberCount());
}

void LibraryStructure::Close() {
    m_image = {};
    m_labelBytes = {};
    m_openedCopy.reset();
    m_layout = {};
    m_items = LibraryItems();
    m_objects.clear();
    m_lastObject = nullptr;
    m_symbolNameStarts.clear();
    m_longNames.reset();
    m_symbolMembers.reset();
}

bool LibraryStructure::KeepOpenedBytes() {
    if (!IsOpen() || m_openedCopy != nullptr)
        return true;
    m_openedCopy.reset(new (std::nothrow) uint8_t[m_image.size]);
    if (m_openedCopy == nullptr)
        return false;
    std::memcpy(m_openedCopy.get(), m_image.data, m_image.size);
    m_labelBytes = {m_openedCopy.get(), m_image.size};
    m_symbolMembers.reset(); // its names pointed into the image, which may now change
    // Objects already open keep their own copy; the others open over this one from now on.
    bool kept = true;
    for (auto& [member, object] : m_objects)
        kept = object->structure.KeepOpenedBytes() && kept;
    return kept;
}

// ---------------------------------------------------------------------------------------------
// The source's answers

bool LibraryStructure::IsValid(NodeId item) const {
    if (!IsOpen())
        return false;
    if (!Items::IsInner(item))
        return IsValidOuter(item);
    uint32_t member;
    NodeId inner;
    return ResolveInner(item, member, inner) != nullptr;
}

uint32_t LibraryStructure::ChildCount(NodeId item) const {
    if (item == kRootNode)
        return IsOpen() ? 1 : 0;
    if (!Items::IsInner(item))
        return IsOpen() && IsValidOuter(item) ? OuterChildCount(item) : 0;
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    return object == nullptr ? 0 : object->structure.ChildCount(inner);
}

NodeId LibraryStructure::Child(NodeId item, uint32_t row) const {
    if (row >= ChildCount(item))
        return kNoItem;
    if (item == kRootNode)
        return Items::Outer(Kind::Archive);
    if (!Items::IsInner(item))
        return OuterChild(item, row);
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    return FromObjectItem(member, *object, object->structure.Child(inner, row));
}

NodeId LibraryStructure::Parent(NodeId item) const {
    if (!IsValid(item))
        return kNoItem;
    if (!Items::IsInner(item))
        return OuterParent(item);
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    const NodeId parent = object->structure.Parent(inner);
    if (parent == kRootNode)
        return Items::Outer(Kind::Member, member);
    return FromObjectItem(member, *object, parent);
}

uint32_t LibraryStructure::Row(NodeId item) const {
    if (!IsValid(item))
        return 0;
    if (!Items::IsInner(item))
        return OuterRow(item);
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    // The object's "COFF" follows the member's header.
    return object->structure.Parent(inner) == kRootNode ? 1 : object->structure.Row(inner);
}

std::optional<uint32_t> LibraryStructure::ObjectMemberOf(NodeId item) const {
    if (!Items::IsInner(item) || !IsOpen())
        return std::nullopt;
    const InnerItem inner = m_items.Unpack(item);
    if (inner.member >= MemberCount() || RoleOf(inner.member) != MemberRole::Object ||
        inner.kind != static_cast<uint32_t>(ObjectKind::Coff) || inner.field != 0 ||
        inner.ordinal != 0)
        return std::nullopt;
    return inner.member;
}

void LibraryStructure::WithMemberObject(
    uint32_t member, const std::function<void(const CoffStructure&, uint32_t)>& use) const {
    const uint32_t offset = MemberAt(member).DataOffset();
    if (auto found = m_objects.find(member); found != m_objects.end()) {
        use(found->second->structure, offset);
        return;
    }
    OpenedObject object;
    OpenObject(member, object);
    use(object.structure, offset);
}

// ---------------------------------------------------------------------------------------------
// What the library's own nodes read

const std::vector<uint32_t>& LibraryStructure::SymbolNameStarts(uint32_t member) const {
    auto found = m_symbolNameStarts.find(member);
    if (found == m_symbolNameStarts.end()) {
        const LinkerMemberLayout linker = Linker(member);
        found = m_symbolNameStarts
                    .emplace(member, NameStarts(m_labelBytes, linker.strings, linker.listedSymbols))
                    .first;
    }
    return found->second;
}

const std::vector<LongNameEntry>& LibraryStructure::LongNames() const {
    if (!m_longNames)
        m_longNames = m_layout.longNames
                          ? ReadLongNames(m_labelBytes, MemberAt(*m_layout.longNames))
                          : std::vector<LongNameEntry>();
    return *m_longNames;
}

std::optional<uint32_t> LibraryStructure::MemberOfSymbol(uint32_t member, uint32_t row) const {
    const LinkerMemberLayout linker = Linker(member);
    const uint32_t entry = linker.symbolEntries.offset + linker.entrySize * row;
    const uint64_t value =
        ReadLinkerNumber(m_labelBytes, MemberAt(member), entry, linker.entrySize);
    if (RoleOf(member) != MemberRole::SecondLinker) {
        // No header lies past the 4 GiB a file can hold here.
        if (value > UINT32_MAX)
            return std::nullopt;
        return MemberAtHeaderOffset(m_layout, static_cast<uint32_t>(value));
    }
    // The second member's indices count its member offsets from 1.
    if (value == 0 || value > linker.listedMembers)
        return std::nullopt;
    return MemberOfOffsetRow(member, static_cast<uint32_t>(value - 1));
}

std::optional<uint32_t> LibraryStructure::MemberOfOffsetRow(uint32_t member, uint32_t row) const {
    const LinkerMemberLayout linker = Linker(member);
    return MemberAtHeaderOffset(
        m_layout, static_cast<uint32_t>(ReadLinkerNumber(
                      m_labelBytes, MemberAt(member), linker.memberOffsets.offset + 4 * row, 4)));
}

// ---------------------------------------------------------------------------------------------
// Nodes inside member objects

const LibraryStructure::OpenedObject* LibraryStructure::ObjectOf(uint32_t member) const {
    // A walk asks for one member's nodes many times in a row.
    if (m_lastObject != nullptr && m_lastMember == member)
        return m_lastObject;
    auto found = m_objects.find(member);
    if (found == m_objects.end()) {
        // A walk over every member (a find) would keep each one's object open otherwise. An
        // object closed here is opened again, the same, when next asked for; no caller holds
        // one across a call that may open another.
        if (m_objects.size() >= kMaxOpenObjects)
            m_objects.erase(m_objects.begin());
        auto object = std::make_unique<OpenedObject>();
        OpenObject(member, *object);
        found = m_objects.emplace(member, std::move(object)).first;
    }
    m_lastMember = member;
    m_lastObject = found->second.get();
    return m_lastObject;
}

void LibraryStructure::OpenObject(uint32_t member, OpenedObject& object) const {
    // After a paste its nodes and labels are the member's as the library was opened, as the rest
    // of the library's are; its ranges read the member as it is now, as an object's do.
    object.structure.Open(MemberAt(member).Data(m_image), MemberAt(member).Data(m_labelBytes));
    if (!m_items.Fits(MemberAt(member).dataSize))
        return;
    using Node = CoffStructure;
    const uint32_t sections =
        object.structure.ChildCount(Node::MakeItem(ObjectKind::TopLevel, CoffStructure::kSections));
    object.relocationStarts.assign(sections + 1, 0);
    for (uint32_t section = 0; section < sections; ++section) {
        object.relocationStarts[section + 1] =
            object.relocationStarts[section] +
            object.structure.ChildCount(
                Node::MakeItem(ObjectKind::SectionField, section, 0, kNumberOfRelocationsRow));
    }
}

NodeId LibraryStructure::ToObjectItem(const OpenedObject& object, const InnerItem& inner) const {
    if (!IsRelocationKind(inner.kind))
        return inner.ordinal > UINT32_MAX
                   ? kNoItem
                   : CoffStructure::MakeItem(static_cast<ObjectKind>(inner.kind),
                                             static_cast<uint32_t>(inner.ordinal), 0, inner.field);
    const auto& starts = object.relocationStarts;
    if (starts.empty() || inner.ordinal >= starts.back())
        return kNoItem;
    // The section whose entries hold the ordinal: the last one starting at or before it.
    const auto after = std::upper_bound(starts.begin(), starts.end(), inner.ordinal);
    const auto section = static_cast<uint32_t>(after - starts.begin() - 1);
    return CoffStructure::MakeItem(static_cast<ObjectKind>(inner.kind), section,
                                   static_cast<uint32_t>(inner.ordinal - starts[section]),
                                   inner.field);
}

NodeId LibraryStructure::FromObjectItem(uint32_t member, const OpenedObject& object,
                                        NodeId item) const {
    if (item == kNoItem)
        return kNoItem;
    const auto kind = static_cast<uint32_t>(CoffStructure::KindOf(item));
    const uint32_t index = CoffStructure::IndexOf(item);
    const uint32_t entry = CoffStructure::EntryOf(item);
    uint64_t ordinal = index;
    if (IsRelocationKind(kind)) {
        if (index + 1 >= object.relocationStarts.size())
            return kNoItem;
        ordinal = uint64_t{object.relocationStarts[index]} + entry;
    } else if (entry != 0) {
        return kNoItem;
    }
    return m_items.Inner({member, kind, CoffStructure::FieldOf(item), ordinal});
}

const LibraryStructure::OpenedObject* LibraryStructure::ResolveInner(NodeId item, uint32_t& member,
                                                                     NodeId& inner) const {
    const InnerItem unpacked = m_items.Unpack(item);
    if (m_items.Inner(unpacked) != item || unpacked.member >= MemberCount() ||
        RoleOf(unpacked.member) != MemberRole::Object ||
        !m_items.Fits(MemberAt(unpacked.member).dataSize))
        return nullptr;
    const OpenedObject* object = ObjectOf(unpacked.member);
    inner = ToObjectItem(*object, unpacked);
    if (inner == kNoItem || !object->structure.IsValid(inner))
        return nullptr;
    member = unpacked.member;
    return object;
}

} // namespace structure
