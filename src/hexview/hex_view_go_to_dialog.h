// The dialog that asks where to go in the hex view: one line for the offset (see
// hex_view_offset_entry.h), a line that says why an entry cannot be gone to, OK and Cancel. OK
// with such an entry keeps the dialog open and moves nothing; Esc cancels.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;

namespace hexview {

class GoToOffsetDialog : public QDialog {
    Q_OBJECT
public:
    // For data of `size` bytes with the caret on byte `caret`.
    GoToOffsetDialog(uint32_t caret, uint32_t size, QWidget* parent = nullptr);

    // The byte to go to, once the dialog was accepted.
    uint32_t Offset() const { return m_offset; }

    void accept() override;

private:
    uint32_t m_caret;
    uint32_t m_size;
    uint32_t m_offset = 0;
    QLineEdit* m_entry;
    QLabel* m_problem;
};

} // namespace hexview
