// The find bar under the tree: the text to look for, a label that says "not found" (its accessible
// name follows its text, so a screen reader reads it) and the progress of a long search. It only
// says what the user asks for; the pane runs the search.
#pragma once

#include "structure/tree_find.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace panes {

class FindBar : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kNotFound = "not found";

    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar with the focus in its text, all of it selected.
    void Open();
    QString Text() const;
    // Says whether the last search found nothing.
    void ShowNotFound(bool notFound);
    // Shows how far a running search has gone (thousandths), or hides the progress (-1).
    void ShowProgress(int permille);

    QLineEdit* TextEdit() const { return m_text; }
    QLabel* StatusLabel() const { return m_status; }
    QProgressBar* ProgressBar() const { return m_progress; }

signals:
    // The user changed the text.
    void textEdited(const QString& text);
    // Enter or F3 (forward), Shift+Enter or Shift+F3 (backward).
    void stepRequested(structure::FindDirection direction);
    // Esc: the bar has hidden itself.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace panes
