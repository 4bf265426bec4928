#include "panes/tree_branch_lines.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QTreeView>

namespace panes {

namespace {

struct BranchCell {
    QRect rect;
    int middleX;
    int middleY;
};

// The indentation column of `level` counted from the right end of `branches` (0: the item's
// own column).
BranchCell CellFromRight(const QRect& branches, int indentation, int level, bool rightToLeft) {
    const int left = rightToLeft ? branches.left() + level * indentation
                                 : branches.right() + 1 - (level + 1) * indentation;
    const QRect rect(left, branches.top(), indentation, branches.height());
    return {rect, rect.left() + rect.width() / 2, rect.top() + rect.height() / 2};
}

bool HasNextSibling(const QModelIndex& index) {
    return index.row() + 1 < index.model()->rowCount(index.parent());
}

} // namespace

QRect TreeBranchIndicatorRect(const QTreeView& view, const QRect& branches) {
    return CellFromRight(branches, view.indentation(), 0, view.isRightToLeft()).rect;
}

QColor TreeBranchLineColor(const QTreeView& view) {
    const QPalette& palette = view.viewport()->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    return QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                  (text.blue() + base.blue()) / 2);
}

void DrawTreeBranchLines(QPainter& painter, const QTreeView& view, const QRect& branches,
                         const QModelIndex& index, const QColor& color) {
    const int indentation = view.indentation();
    if (!index.isValid() || indentation <= 0 || branches.isEmpty())
        return;
    const bool rightToLeft = view.isRightToLeft();
    // Every other pixel, as a tree with lines draws them; the pattern follows the painter's
    // brush origin, so the dots line up from one row to the next.
    const QBrush dots(color, Qt::Dense4Pattern);
    const auto vertical = [&](int x, int top, int bottom) {
        if (bottom >= top)
            painter.fillRect(x, top, 1, bottom - top + 1, dots);
    };

    const BranchCell own = CellFromRight(branches, indentation, 0, rightToLeft);
    const bool expandable = view.model()->hasChildren(index);
    const int gap = expandable ? kTreeIndicatorBox / 2 + 1 : 0;
    // Up to the parent or the previous sibling, down to the next sibling.
    if (index.parent().isValid() || index.row() > 0)
        vertical(own.middleX, own.rect.top(), own.middleY - gap);
    if (HasNextSibling(index))
        vertical(own.middleX, own.middleY + gap, own.rect.bottom());
    // Across to the item, stopping a pixel short of its column's end.
    const int from = rightToLeft ? own.rect.left() + 1 : own.middleX + gap + 1;
    const int to = rightToLeft ? own.middleX - gap - 1 : own.rect.right() - 1;
    if (to >= from)
        painter.fillRect(from, own.middleY, to - from + 1, 1, dots);

    // Each ancestor that has a next sibling has its line run through this row.
    int level = 1;
    for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        const BranchCell cell = CellFromRight(branches, indentation, level++, rightToLeft);
        if (cell.rect.right() < branches.left() || cell.rect.left() > branches.right())
            break; // no column for levels above the root decoration
        if (HasNextSibling(ancestor))
            vertical(cell.middleX, cell.rect.top(), cell.rect.bottom());
    }
}

} // namespace panes
