// The tree's item model over a node source. It stores nothing per node: an index carries the
// node's identity in its internal id, and index(), parent() and rowCount() are asked of the source
// by that identity, so a tree of millions of nodes costs nothing until rows are shown. Expansion
// and selection belong to the view and its selection model; a new source is one model reset.
#pragma once

#include "structure/node_source.h"

#include <QAbstractItemModel>

namespace panes {

// A node's identity travels in its index's internal id scrambled, one to one. Qt hashes an index
// as its row plus its internal id, and keeps the low bits of that: identities that differ only in
// their high bits (a library's member headers, one per member) would all fall in one bucket, and
// every node opened would search the ones opened before it.
constexpr quintptr InternalIdFromNode(structure::NodeId item) {
    item ^= item >> 30;
    item *= 0xBF58476D1CE4E5B9;
    item ^= item >> 27;
    item *= 0x94D049BB133111EB;
    return item ^ item >> 31;
}
constexpr structure::NodeId NodeFromInternalId(quintptr id) {
    id ^= id >> 31 ^ id >> 62;
    id *= 0x319642B2D24D8EC3; // the inverse of 0x94D049BB133111EB modulo 2^64
    id ^= id >> 27 ^ id >> 54;
    id *= 0x96DE1B173F119089; // the inverse of 0xBF58476D1CE4E5B9
    return id ^ id >> 30 ^ id >> 60;
}
static_assert(sizeof(quintptr) == sizeof(structure::NodeId),
              "node identities need 64-bit internal ids");
static_assert(0x94D049BB133111EBull * 0x319642B2D24D8EC3ull == 1);
static_assert(0xBF58476D1CE4E5B9ull * 0x96DE1B173F119089ull == 1);
static_assert(NodeFromInternalId(InternalIdFromNode(structure::kRootNode)) == structure::kRootNode);
static_assert(NodeFromInternalId(InternalIdFromNode(uint64_t{1} << 63 | 5)) ==
              (uint64_t{1} << 63 | 5));

class StructureModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit StructureModel(QObject* parent = nullptr);

    // Shows the tree of `source` (null: an empty tree) in one reset. The source must stay alive
    // and unchanged until it is replaced.
    void SetSource(const structure::NodeSource* source);
    const structure::NodeSource* Source() const { return m_source; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // None: the view shows no header, but screen readers are shown it regardless.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Inline: the view asks for it several times for every row it lays out. The invalid index is
    // the hidden root.
    structure::NodeId ItemFromIndex(const QModelIndex& index) const {
        return index.isValid() ? NodeFromInternalId(index.internalId()) : structure::kRootNode;
    }
    // The index of a node of the tree shown; the invalid index for anything else.
    QModelIndex IndexFromItem(structure::NodeId item) const;
    bool IsValid(structure::NodeId item) const {
        return m_source != nullptr && item != structure::kNoItem && m_source->IsValid(item);
    }

private:
    uint32_t ChildCount(structure::NodeId item) const {
        // The source answers 0 for values that name no node, so they need no check of their own.
        return m_source == nullptr ? 0 : m_source->ChildCount(item);
    }

    const structure::NodeSource* m_source = nullptr;
};

} // namespace panes
