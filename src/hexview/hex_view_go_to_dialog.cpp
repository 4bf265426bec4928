/*
 * Asks for a hex offset and closes as accepted only once ParseOffsetEntry finds no error in it. OK
 * leads to accept(), which parses the line against the caret and size given at construction, then
 * either shows ProblemText's reason in m_problem or keeps the result in m_offset for the caller.
 */
#include "hexview/hex_view_go_to_dialog.h"

#include "hexview/hex_view_offset_entry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace hexview {

namespace {

QString ProblemText(OffsetEntryError error, uint32_t size) {
    switch (error) {
    case OffsetEntryError::kNotHex:
        return QStringLiteral("Type a hex offset, such as 1A0, 0x1A0, +10 or -0x44.");
    case OffsetEntryError::kBeforeStart:
        return QStringLiteral("That is before the start of the data.");
    case OffsetEntryError::kPastEnd:
        if (size == 0)
            return QStringLiteral("There is no data to go to.");
        // The size is at least 1 here, so the subtraction cannot wrap; 256 bytes give 0xff.
        return QStringLiteral("That is past the end of the data: the last byte is at 0x%1.")
            .arg(size - 1, 0, 16);
    case OffsetEntryError::kNone:
        break;
    }
    return {};
}

} // namespace

GoToOffsetDialog::GoToOffsetDialog(uint32_t caret, uint32_t size, QWidget* parent)
    : QDialog(parent), m_caret(caret), m_size(size), m_entry(new QLineEdit(this)),
      m_problem(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Go to Offset"));
    setAccessibleName(QStringLiteral("Go to Offset"));
    auto* prompt = new QLabel(QStringLiteral("&Offset (hex; + or - moves from the caret):"), this);
    // The buddy makes the prompt's mnemonic, Alt+O, move the focus to the entry.
    prompt->setBuddy(m_entry);
    m_entry->setAccessibleName(QStringLiteral("Offset"));
    m_problem->setAccessibleName(QStringLiteral("Why the offset cannot be gone to"));
    m_problem->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToOffsetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToOffsetDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_entry);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

void GoToOffsetDialog::accept() {
    const OffsetEntry entry = ParseOffsetEntry(m_entry->text().toStdString(), m_caret, m_size);
    if (entry.error != OffsetEntryError::kNone) {
        m_problem->setText(ProblemText(entry.error, m_size));
        // With the text selected, typing replaces the refused entry; returning before
        // QDialog::accept() keeps the dialog open.
        m_entry->selectAll();
        return;
    }
    // Stored before the base call, which ends exec() and lets the caller read Offset().
    m_offset = entry.offset;
    QDialog::accept();
}

} // namespace hexview
