#include "platform/standard_controls.h"

#include "platform/window_class.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

QWidget* CreateStatic(const CREATESTRUCT& cs) {
    auto* label = new QLabel(cs.parent);
    if ((cs.style & 0x1F) == SS_ICON) {
        label->setPixmap(QIcon(cs.windowName).pixmap(cs.rect.size()));
    } else {
        // Static texts never wrap; the text format is plain, so "&" shows as it is.
        label->setTextFormat(Qt::PlainText);
        label->setText(cs.windowName);
    }
    return label;
}

QWidget* CreateButton(const CREATESTRUCT& cs) {
    auto* button = new QPushButton(cs.windowName, cs.parent);
    button->setDefault((cs.style & BS_DEFPUSHBUTTON) != 0);
    const int id = cs.id;
    QObject::connect(button, &QPushButton::clicked, button, [button, id] {
        // A dialog's buttons end it with their own id; OK and Cancel are Qt's accept and reject.
        if (auto* dialog = qobject_cast<QDialog*>(button->parentWidget()))
            dialog->done(id == IDOK ? QDialog::Accepted : id == IDCANCEL ? QDialog::Rejected : id);
    });
    return button;
}

} // namespace

void RegisterStandardControls() {
    static const bool registered = [] {
        RegisterClass({"Static", 0, Qt::ArrowCursor, CreateStatic});
        RegisterClass({"Button", 0, Qt::ArrowCursor, CreateButton});
        return true;
    }();
    (void)registered;
}
