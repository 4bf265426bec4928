// The About box: icon, product name and version, a rights notice and OK; modal.
#pragma once

#include <QDialog>

namespace app {

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);

    // Makes the controls and lays them out in the font the box has now, which sets every measure
    // of the box; only the first call does anything.
    void CreateControls();
    // Makes the controls and runs the box modally.
    int DoModal();

private:
    bool m_controlsMade = false;
};

} // namespace app
