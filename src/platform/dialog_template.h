// Dialogs built from a template: a table of controls, each named by its window class and placed
// in dialog units. The controls are the dialog's window: they are created by class name when the
// dialog is made and destroyed (DestroyWindow) when it ends, so the dialog object can be run
// again and makes them anew each time.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

struct DLGITEMTEMPLATE {
    const char* className;
    const char* text; // may be null
    uint32_t style;
    QRect rect; // dialog units
    int id;
};

struct DLGTEMPLATE {
    const char* title;
    QSize size; // dialog units
    std::span<const DLGITEMTEMPLATE> items;
};

class CTemplateDialog : public QDialog {
    Q_OBJECT
public:
    // The items are not copied: keep the table alive as long as the dialog.
    explicit CTemplateDialog(const DLGTEMPLATE& dialogTemplate, QWidget* parent = nullptr);

    // Makes the window: sizes the dialog and creates every control of the template. False when a
    // control cannot be made; the controls made so far are destroyed again.
    bool CreateIndirect();
    // Makes the window, runs it modally and destroys it; -1 when it could not be made.
    int DoModal();
    // Ends the dialog and destroys its window (every child widget).
    void done(int result) override;

    // Dialog units to pixels, in the dialog's font: a horizontal unit is a quarter of its average
    // character width (the mean advance of the letters A-Z and a-z), a vertical unit an eighth of
    // its height; rounded to the nearest pixel.
    QRect MapDialogRect(const QRect& units) const;

private:
    void DestroyControls();

    DLGTEMPLATE m_template;
    bool m_bWindowMade = false;
};
