#include "panes/structure_model.h"

using namespace structure;

namespace panes {

StructureModel::StructureModel(QObject* parent) : QAbstractItemModel(parent) {}

void StructureModel::SetSource(const NodeSource* source) {
    beginResetModel();
    m_source = source;
    endResetModel();
}

QModelIndex StructureModel::IndexFromItem(NodeId item) const {
    if (!IsValid(item))
        return {};
    return createIndex(static_cast<int>(m_source->Row(item)), 0, InternalIdFromNode(item));
}

QModelIndex StructureModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0 || m_source == nullptr)
        return {};
    const NodeId child = m_source->Child(ItemFromIndex(parent), static_cast<uint32_t>(row));
    return child == kNoItem ? QModelIndex() : createIndex(row, 0, InternalIdFromNode(child));
}

QModelIndex StructureModel::parent(const QModelIndex& child) const {
    const NodeId item = ItemFromIndex(child);
    if (!IsValid(item))
        return {};
    // A top-level node's parent is the hidden root, which has no index.
    const NodeId parent = m_source->Parent(item);
    return parent == kRootNode ? QModelIndex() : IndexFromItem(parent);
}

int StructureModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(ChildCount(ItemFromIndex(parent)));
}

int StructureModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool StructureModel::hasChildren(const QModelIndex& parent) const {
    // Asked for every row of an expanded node: no detour through the virtual rowCount.
    return parent.column() <= 0 && ChildCount(ItemFromIndex(parent)) > 0;
}

Qt::ItemFlags StructureModel::flags(const QModelIndex& index) const {
    // What the base class answers, without its checks: every index given out is this model's.
    return index.isValid() ? Qt::ItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled)
                           : Qt::ItemFlags();
}

QVariant StructureModel::data(const QModelIndex& index, int role) const {
    const NodeId item = ItemFromIndex(index);
    if (!index.isValid() || !IsValid(item))
        return {};
    // Labels and meanings are bytes, formatted only for the rows shown and the tooltip asked
    // for; they are decoded for display only.
    LabelBuffer text;
    std::string_view bytes;
    switch (role) {
    case Qt::DisplayRole:
        bytes = m_source->FormatLabel(item, text);
        break;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        bytes = m_source->FormatMeaning(item, text);
        if (bytes.empty())
            return {};
        break;
    default:
        return {};
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QVariant StructureModel::headerData(int, Qt::Orientation, int) const {
    // The base class would number the column "1". Qt's tree interface keeps the hidden header as
    // an invisible first child, since the view's own focus events count it; nameless, it says
    // nothing.
    return {};
}

} // namespace panes
