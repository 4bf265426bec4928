#include "panes/tree_view.h"

#include "panes/tree_branch_lines.h"
#include "platform/text_contrast.h"
#include "platform/wait_cursor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QToolTip>

#include <vector>

using namespace platform;
using namespace structure;

namespace panes {

CTreeCtrlView::CTreeCtrlView(QWidget* parent) : QTreeView(parent), m_model(this) {
    setModel(&m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemsExpandable(true);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (m_userOpening)
            m_openedByUser = index;
    });
}

void CTreeCtrlView::SetBkColor(uint32_t colorref) {
    const QColor back(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
    // A background of the program's own takes its own text with it: a dark palette's light text
    // on a light background would be unreadable. The items take these colours from the viewport;
    // the frame, the scroll bars and the selection keep following the palette.
    const QColor text = TextColorOn(back);
    QPalette palette = viewport()->palette();
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::AlternateBase, QPalette::Window})
        palette.setColor(role, back);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, text);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

void CTreeCtrlView::initViewItemOption(QStyleOptionViewItem* option) const {
    QTreeView::initViewItemOption(option);
    // Items, their expand indicators and their lines are drawn on the viewport, in its colours.
    option->palette = viewport()->palette();
}

void CTreeCtrlView::SelectItem(NodeId item) {
    setCurrentIndex(m_model.IndexFromItem(item));
}

void CTreeCtrlView::focusInEvent(QFocusEvent* event) {
    // QAbstractItemView makes the first row current when the view gains the focus without one,
    // and asks moveCursor for it; that would frame a range nobody chose.
    m_takingFocus = true;
    QTreeView::focusInEvent(event);
    m_takingFocus = false;
}

QModelIndex CTreeCtrlView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (m_takingFocus)
        return {};
    return QTreeView::moveCursor(cursorAction, modifiers);
}

void CTreeCtrlView::mousePressEvent(QMouseEvent* event) {
    ShowingWhatOpens([&] { QTreeView::mousePressEvent(event); });
}

void CTreeCtrlView::mouseDoubleClickEvent(QMouseEvent* event) {
    ShowingWhatOpens([&] { QTreeView::mouseDoubleClickEvent(event); });
}

template <typename Handler> void CTreeCtrlView::ShowingWhatOpens(Handler handler) {
    m_userOpening = true;
    m_openedByUser = QModelIndex();
    const QModelIndex current = currentIndex();
    handler();
    m_userOpening = false;
    // A key that moved the selection opened the new node's ancestors to show it, and that stays.
    if (m_openedByUser.isValid() && currentIndex() == current)
        RevealChildren(m_openedByUser);
    m_openedByUser = QModelIndex();
}

void CTreeCtrlView::RevealChildren(const QModelIndex& index) {
    // As a file manager does: the node's last row shown when the node and all its rows fit,
    // else the node at the top with as many of its rows as fit below it.
    QModelIndex last = index;
    while (isExpanded(last) && m_model.rowCount(last) > 0)
        last = m_model.index(m_model.rowCount(last) - 1, 0, last);
    executeDelayedItemsLayout();
    const QRect first = visualRect(index);
    const QRect end = visualRect(last);
    if (end.bottom() - first.top() < viewport()->height())
        scrollTo(last, EnsureVisible);
    else
        scrollTo(index, PositionAtTop);
}

ExpandBelowOutcome CTreeCtrlView::ExpandBelow(const QModelIndex& index, uint64_t rowLimit) {
    ExpandBelowOutcome outcome;
    if (index.isValid() && index.model() != &m_model)
        return outcome;
    // Breadth first, so that a bound leaves the levels nearest the node open.
    std::vector<QModelIndex> level{index};
    std::vector<QModelIndex> opening;
    size_t next = 0;
    while (next < level.size()) {
        const QModelIndex node = level[next++];
        const int children = m_model.rowCount(node);
        if (children == 0)
            continue;
        if (outcome.rowsBelow + static_cast<uint64_t>(children) > rowLimit) {
            outcome.stopped = true;
            continue;
        }
        outcome.rowsBelow += static_cast<uint64_t>(children);
        if (node.isValid())
            opening.push_back(node);
        for (int row = 0; row < children; ++row)
            level.push_back(m_model.index(row, 0, node));
    }
    // With a layout pending, Qt only notes each node opened (a node open already is passed over),
    // and lays the rows out once at the end.
    scheduleDelayedItemsLayout();
    for (const QModelIndex& node : opening)
        expand(node);
    executeDelayedItemsLayout();
    return outcome;
}

void CTreeCtrlView::ExpandBelowCurrent() {
    const QModelIndex current = currentIndex();
    CWaitCursor wait;
    const ExpandBelowOutcome outcome = ExpandBelow(current, kExpandBelowRowLimit);
    if (current.isValid() && isExpanded(current))
        RevealChildren(current);
    if (!outcome.stopped)
        return;
    const QString text =
        tr("Stopped at %1 rows: the larger nodes below stay closed")
            .arg(QLocale().toString(static_cast<qulonglong>(kExpandBelowRowLimit)));
    const QRect row = current.isValid() ? visualRect(current) : QRect();
    QToolTip::showText(viewport()->mapToGlobal(row.bottomLeft()), text, viewport());
}

void CTreeCtrlView::drawBranches(QPainter* painter, const QRect& rect,
                                 const QModelIndex& index) const {
    const QPoint oldOrigin = painter->brushOrigin();
    // Dots that stay in place while the view scrolls by pixels.
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        painter->setBrushOrigin(QPoint(0, verticalOffset()));
    DrawTreeBranchLines(*painter, *this, rect, index, TreeBranchLineColor(*this));
    painter->setBrushOrigin(oldOrigin);
    if (!model()->hasChildren(index) || rect.isEmpty())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = TreeBranchIndicatorRect(*this, rect);
    // Only the indicator: without State_Item and State_Sibling a style draws no lines of its own.
    option.state = QStyle::State_Children;
    option.state.setFlag(QStyle::State_Open, isExpanded(index));
    option.state.setFlag(QStyle::State_Enabled, isEnabled());
    option.state.setFlag(QStyle::State_Active, hasFocus());
    option.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}

void CTreeCtrlView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Keyboard) {
        // A right-click: the row under the pointer, which the press has just selected.
        ShowContextMenu(indexAt(viewport()->mapFromGlobal(event->globalPos())), event->globalPos());
        return;
    }
    // The menu key: the current row, the menu below its start.
    const QModelIndex current = currentIndex();
    const QRect row = visualRect(current).intersected(viewport()->rect());
    const QPoint at = row.isEmpty() ? QPoint(5, 5) : QPoint(row.left() + 5, row.bottom());
    ShowContextMenu(current, viewport()->mapToGlobal(at));
}

void CTreeCtrlView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift+F10 asks for the context menu as the menu key does; the menu key's request comes
    // from the platform as a context-menu event of its own.
    if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint(), modifiers);
        contextMenuEvent(&request);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier && currentIndex().isValid()) {
        event->accept();
        emit returnPressed(m_model.ItemFromIndex(currentIndex()));
        return;
    }
    if (event->key() == Qt::Key_Asterisk) {
        ExpandBelowCurrent();
        event->accept();
        return;
    }
    ShowingWhatOpens([&] { QTreeView::keyPressEvent(event); });
}

void CTreeCtrlView::ShowContextMenu(const QModelIndex& index, const QPoint& screenPoint) {
    if (!index.isValid())
        return;
    // Not run in a loop of its own: what the menu does happens when an action is triggered, by
    // which time the tree may have changed; the listeners' actions check their targets then.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Structure node"));
    emit contextMenuAboutToShow(menu, m_model.ItemFromIndex(index));
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(screenPoint);
}

} // namespace panes
