// The lines that connect a tree's items, drawn by the view itself so that every style shows them:
// a dotted 1-pixel line down the middle of each level's indentation column from an item to its
// next sibling, and across from that line to the item. Where an item has children, the lines
// stop short of the middle, leaving a box for the style's expand indicator.
#pragma once

#include <QColor>
#include <QRect>

class QModelIndex;
class QPainter;
class QTreeView;

namespace panes {

// The size of the square around the middle of an expandable item's column that the lines leave
// to the expand indicator.
inline constexpr int kTreeIndicatorBox = 9;

// Draws the lines of the row of `index` in `branches`, the row's indentation area (one column of
// `view`'s indentation per level, the item's own level rightmost), in `color`.
void DrawTreeBranchLines(QPainter& painter, const QTreeView& view, const QRect& branches,
                         const QModelIndex& index, const QColor& color);

// The item's own column in `branches`: where the style draws its expand indicator.
QRect TreeBranchIndicatorRect(const QTreeView& view, const QRect& branches);

// The colour of the lines: half-way between the text and the background of the view's items.
QColor TreeBranchLineColor(const QTreeView& view);

} // namespace panes
