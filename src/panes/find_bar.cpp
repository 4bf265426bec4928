/*
 * Lays out a text field, a status label and a progress bar in one row that starts hidden, and
 * turns edits and key presses into signals. The owner answers through ShowProgress and
 * ShowNotFound; an edit by itself leaves the old message in place until then.
 */
#include "panes/find_bar.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace structure;

namespace panes {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Find"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_text = new QLineEdit(this);
    m_text->setAccessibleName(QStringLiteral("Find text"));
    m_text->setClearButtonEnabled(false);
    // Key presses go to the focused field, so the bar filters them there to see Return, F3 and Esc
    // first.
    m_text->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setAccessibleName(QString());
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Find progress"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(80);
    m_progress->hide();
    layout->addWidget(m_text, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    connect(m_text, &QLineEdit::textEdited, this, &FindBar::textEdited);
    hide();
}

void FindBar::Open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

QString FindBar::Text() const {
    return m_text->text();
}

void FindBar::ShowNotFound(bool notFound) {
    const QString text = notFound ? QString::fromLatin1(kNotFound) : QString();
    // Repeating a failed search leaves the text unchanged and returns here, so no second name
    // change is announced.
    if (m_status->text() == text)
        return;
    m_status->setText(text);
    // A screen reader announces a label whose name changes; the name is the label's text.
    m_status->setAccessibleName(text);
    QAccessibleEvent event(m_status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void FindBar::ShowProgress(int permille) {
    // 0 shows an empty bar and 250 a quarter; a negative value hides it and keeps the last one
    // set.
    m_progress->setVisible(permille >= 0);
    if (permille >= 0)
        m_progress->setValue(permille);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_text || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const FindDirection direction = key->modifiers().testFlag(Qt::ShiftModifier)
                                        ? FindDirection::kBackward
                                        : FindDirection::kForward;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        emit stepRequested(direction);
        return true;
    case Qt::Key_Escape:
        // Hidden before the signal, so a slot that lays the pane out again finds the room already
        // free.
        hide();
        emit closed();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace panes
