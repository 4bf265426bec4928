// The structure tree of a static or import library, computed when asked like an object's. Opening
// walks the member headers only; a member's object is opened the first time a node inside it is
// asked for and kept open, a thousand at most (a find walks them all), and the names of the linker
// members and of the long-name member are found when first listed. Free of widget code.
#pragma once

#include "coff/archive.h"
#include "structure/coff_structure.h"
#include "structure/library_items.h"
#include "structure/node_source.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace structure {

class LibraryStructure final : public NodeSource {
public:
    // Shows `image`, an archive, which must outlive the source's use of it.
    void Open(coff::ImageView image);
    void Close();
    bool IsOpen() const { return m_image.data != nullptr; }
    // As for an object: labels and the layout keep what the image held when it was opened.
    bool KeepOpenedBytes();

    bool IsValid(NodeId item) const override;
    uint32_t ChildCount(NodeId item) const override;
    NodeId Child(NodeId item, uint32_t row) const override;
    NodeId Parent(NodeId item) const override;
    uint32_t Row(NodeId item) const override;
    std::string_view FormatLabel(NodeId item, LabelBuffer& label) const override;
    std::optional<ByteRange> RangeForItem(NodeId item) const override;
    std::string_view FormatMeaning(NodeId item, LabelBuffer& meaning) const override;
    // Where the value of `item` leads (library_references.cpp): a linker member's row to its
    // member, a "/123" name to its long name, and a member object's references in its own tree.
    std::optional<Reference> ReferenceOf(NodeId item) const override;
    // The node that holds byte `offset`: inside a member object the object's own deepest node,
    // its range moved; "Archive" for a byte no other node holds (library_node_at.cpp).
    NodeId NodeAt(uint32_t offset) const override;

    const coff::ArchiveLayout& Layout() const { return m_layout; }
    const LibraryItems& Items() const { return m_items; }
    // The member whose "COFF" node `item` is, if it is one.
    std::optional<uint32_t> ObjectMemberOf(NodeId item) const;
    // Calls `use` with the object of member `member` (an object member) and the offset its ranges
    // are moved by. A member that was not opened yet is opened for the call only, so that a walk
    // over every member keeps one object at a time.
    void WithMemberObject(uint32_t member,
                          const std::function<void(const CoffStructure&, uint32_t)>& use) const;

private:
    struct OpenedObject {
        CoffStructure structure;
        // Where each listed section's relocation entries start among all of the member's.
        std::vector<uint32_t> relocationStarts;
    };

    const coff::ArchiveMember& MemberAt(uint32_t member) const { return m_layout.members[member]; }
    coff::MemberRole RoleOf(uint32_t member) const { return m_layout.members[member].role; }
    uint32_t MemberCount() const { return static_cast<uint32_t>(m_layout.members.size()); }

    // Library nodes, each answered by its kind's descriptor (library_kinds.cpp).
    struct Kinds;
    bool IsValidOuter(NodeId item) const;
    uint32_t OuterChildCount(NodeId item) const;
    NodeId OuterChild(NodeId item, uint32_t row) const;
    NodeId OuterParent(NodeId item) const;
    uint32_t OuterRow(NodeId item) const;
    void FormatOuter(NodeId item, LabelBuffer& label) const;
    std::optional<ByteRange> OuterRange(NodeId item) const;
    void FormatOuterMeaning(NodeId item, LabelBuffer& meaning) const;
    std::optional<Reference> OuterReference(NodeId item) const;
    // What a member lists after its header, by its role: a linker member's parts, how many rows.
    std::span<const LinkerPart> PartsOf(uint32_t member) const;
    uint32_t ContentRows(uint32_t member) const;

    coff::LinkerMemberLayout Linker(uint32_t member) const {
        return coff::ReadLinkerMember(m_labelBytes, MemberAt(member));
    }
    const std::vector<uint32_t>& SymbolNameStarts(uint32_t member) const;
    const std::vector<coff::LongNameEntry>& LongNames() const;
    // What an import member imports: "CreateFileW from KERNEL32.dll"; nothing for any other
    // member.
    void PutImport(coff::ImageView member, LabelBuffer& meaning) const;
    // What a member header's Date or Mode says; nothing for its other fields.
    void MeanHeaderField(uint32_t member, uint32_t field, LabelBuffer& meaning) const;
    // The member the library's symbol index says defines `symbol`, if any.
    std::optional<uint32_t> MemberDefining(std::string_view symbol) const;
    // The DLL a GNU dlltool import member imports from: found through the library's head and
    // tail members, whose names the member and the head leave undefined.
    std::string_view DllOfImportObject(coff::ImageView object) const;
    // The member a linker member's symbol row, or offset row, leads to.
    std::optional<uint32_t> MemberOfSymbol(uint32_t member, uint32_t row) const;
    std::optional<uint32_t> MemberOfOffsetRow(uint32_t member, uint32_t row) const;

    // Labels longer than a word (library_labels.cpp).
    void FormatHeaderField(uint32_t member, uint32_t field, LabelBuffer& label) const;
    void FormatLinkerSymbol(uint32_t member, uint32_t row, LabelBuffer& label) const;
    void FormatMemberOffset(uint32_t member, uint32_t row, LabelBuffer& label) const;
    void FormatLongName(uint32_t member, uint32_t index, LabelBuffer& label) const;
    // "0x" and the linker member's number of `width` bytes at `offset`.
    void PutLinkerNumber(uint32_t member, uint32_t offset, uint32_t width,
                         LabelBuffer& label) const;
    std::optional<Reference> ToMember(std::optional<uint32_t> member) const;
    // The long name that the Name in member `member`'s header stands for, if it is one.
    std::optional<Reference> ToLongName(uint32_t member) const;

    // Byte to node, within member `member` (library_node_at.cpp); what its role lists is
    // considered by the role's descriptor.
    void ConsiderMemberNodes(uint32_t member, uint32_t offset, SmallestHolder& holder) const;
    void ConsiderContent(uint32_t member, uint32_t offset, SmallestHolder& holder) const;
    void ConsiderLinkerRows(uint32_t member, uint32_t offset, SmallestHolder& holder) const;
    void ConsiderLongName(uint32_t member, uint32_t offset, SmallestHolder& holder) const;
    void ConsiderObjectNode(uint32_t member, uint32_t offset, SmallestHolder& holder) const;

    // Nodes inside member objects.
    const OpenedObject* ObjectOf(uint32_t member) const;
    void OpenObject(uint32_t member, OpenedObject& object) const;
    // The object's own identity for `item`, and back; kNoItem where there is none.
    NodeId ToObjectItem(const OpenedObject& object, const InnerItem& inner) const;
    NodeId FromObjectItem(uint32_t member, const OpenedObject& object, NodeId item) const;
    // The member and the object of an inner `item` that names a node; null otherwise.
    const OpenedObject* ResolveInner(NodeId item, uint32_t& member, NodeId& inner) const;

    // The image as it is now, and the bytes labels and the layout are read from.
    coff::ImageView m_image;
    coff::ImageView m_labelBytes;
    std::unique_ptr<uint8_t[]> m_openedCopy;
    coff::ArchiveLayout m_layout;
    LibraryItems m_items;
    // So many member objects are kept open at most.
    static constexpr size_t kMaxOpenObjects = 1024;
    mutable std::unordered_map<uint32_t, std::unique_ptr<OpenedObject>> m_objects;
    // The object asked for last, while it is open.
    mutable uint32_t m_lastMember = 0;
    mutable const OpenedObject* m_lastObject = nullptr;
    mutable std::unordered_map<uint32_t, std::vector<uint32_t>> m_symbolNameStarts;
    mutable std::optional<std::vector<coff::LongNameEntry>> m_longNames;
    // The first linker member's symbols and the members they lead to, read when first asked.
    mutable std::optional<std::unordered_map<std::string_view, uint32_t>> m_symbolMembers;
};

} // namespace structure
