// A static splitter of one row and several columns: every column but the last keeps the width it
// was created with, the last takes the rest, and the user may move the bars.
#pragma once

#include <QSplitter>

#include <functional>
#include <string>
#include <vector>

namespace platform {

class CSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    explicit CSplitterWnd(QWidget* parent = nullptr);

    bool CreateStatic(int rows, int columns);
    // Creates the pane at (row, column) with `create` (given the splitter as parent) and the
    // initial size; false when the pane could not be made: `create` answered null or threw, and
    // CreationError() tells which.
    bool CreateView(int row, int column, const std::function<QWidget*(QWidget*)>& create,
                    QSize initialSize);
    QWidget* GetPane(int row, int column) const;
    const std::string& CreationError() const { return m_strCreationError; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyStaticLayout();

    int m_nColumns = 0;
    std::vector<QWidget*> m_panes;
    std::vector<int> m_initialWidths;
    bool m_bLaidOut = false;
    std::string m_strCreationError;
};

} // namespace platform
