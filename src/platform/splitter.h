// A static splitter of one row and several columns: every column but the last keeps the width it
// was created with, the last takes the rest, and the user may move the bars.
#pragma once

#include <QSplitter>

#include <functional>
#include <vector>

class CSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    explicit CSplitterWnd(QWidget* parent = nullptr);

    bool CreateStatic(int rows, int columns);
    // Creates the pane at (row, column) with `create` (given the splitter as parent) and the
    // initial size; false when the pane could not be made.
    bool CreateView(int row, int column, const std::function<QWidget*(QWidget*)>& create,
                    QSize initialSize);
    QWidget* GetPane(int row, int column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyStaticLayout();

    int m_nColumns = 0;
    std::vector<QWidget*> m_panes;
    std::vector<int> m_initialWidths;
    bool m_bLaidOut = false;
};
