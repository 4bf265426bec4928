// The About box: icon, product name and version, a rights notice and OK; modal.
#pragma once

#include <QDialog>
#include <QRect>

namespace app {

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);

    // Sizes the box and makes its controls, laid out in dialog units of the font the box has
    // now; only the first call does anything.
    void CreateControls();
    // Makes the controls and runs the box modally.
    int DoModal();

    // Dialog units to pixels, in the box's font: a horizontal unit is a quarter of its average
    // character width (the mean advance of the letters A-Z and a-z), a vertical unit an eighth of
    // its height; rounded to the nearest pixel.
    QRect MapDialogRect(const QRect& units) const;

private:
    bool m_bControlsMade = false;
};

} // namespace app
