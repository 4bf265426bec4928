/*
 * Lays out one row of panes from stored initial widths. CreateStatic sets up the column slots and
 * must come first, since CreateView refuses a column outside them. The first resize to a positive
 * width applies the stored widths, and m_bLaidOut keeps later resizes from undoing bars the user
 * has moved.
 */
#include "platform/splitter.h"

#include <QResizeEvent>

#include <exception>

namespace platform {

CSplitterWnd::CSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setChildrenCollapsible(false);
}

bool CSplitterWnd::CreateStatic(int rows, int columns) {
    // One row is all the application needs.
    if (rows != 1 || columns < 1)
        return false;
    m_nColumns = columns;
    m_panes.assign(static_cast<size_t>(columns), nullptr);
    m_initialWidths.assign(static_cast<size_t>(columns), 0);
    return true;
}

bool CSplitterWnd::CreateView(int row, int column, const std::function<QWidget*(QWidget*)>& create,
                              QSize initialSize) {
    // An unknown or already filled column is refused before `create` runs, so no widget is made
    // for it.
    if (row != 0 || column < 0 || column >= m_nColumns || m_panes[column] != nullptr)
        return false;
    QWidget* pane = nullptr;
    // A pane that cannot be made fails the splitter's creation; its reason must not unwind
    // through the caller's start-up.
    try {
        pane = create(this);
    } catch (const std::exception& error) {
        m_strCreationError = error.what();
        return false;
    } catch (...) {
        m_strCreationError = "unknown failure";
        return false;
    }
    if (pane == nullptr) {
        m_strCreationError = "the window was refused";
        return false;
    }
    // The splitter owns the pane as its Qt parent; m_panes only points to it.
    m_panes[column] = pane;
    m_initialWidths[column] = initialSize.width();
    // The index equals the column as long as panes are created from left to right.
    insertWidget(column, pane);
    // The last column takes whatever the others leave.
    setStretchFactor(column, column == m_nColumns - 1 ? 1 : 0);
    return true;
}

QWidget* CSplitterWnd::GetPane(int row, int column) const {
    if (row != 0 || column < 0 || column >= m_nColumns)
        return nullptr;
    return m_panes[column];
}

void CSplitterWnd::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (!m_bLaidOut && event->size().width() > 0)
        ApplyStaticLayout();
}

void CSplitterWnd::ApplyStaticLayout() {
    QList<int> sizes;
    int used = 0;
    for (int column = 0; column < m_nColumns; ++column) {
        // With a width of 800, three columns, handles of 5 and initial widths of 200 and 150, the
        // last column gets 800 - 350 - 10 = 440. In a window too narrow for the others, the result
        // is negative and is raised to 0.
        const int available = width() - used - handleWidth() * (m_nColumns - 1);
        const int columnWidth =
            column == m_nColumns - 1 ? qMax(0, available) : m_initialWidths[column];
        sizes.append(columnWidth);
        used += columnWidth;
    }
    setSizes(sizes);
    m_bLaidOut = true;
}

} // namespace platform
