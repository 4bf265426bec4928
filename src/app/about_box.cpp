#include "app/about_box.h"

#include "app/app_icon.h"
#include "app/version.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// The dialog template, in dialog units: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
constexpr QSize kDialogSize{270, 73};

enum class ControlKind { Icon, Text, DefaultButton };

struct TemplateControl {
    ControlKind kind;
    QRect rect;  // dialog units
    const char* text;
};

const TemplateControl kControls[] = {
    {ControlKind::Icon, {14, 14, 20, 20}, nullptr},
    {ControlKind::Text, {42, 14, 179, 8}, nullptr},  // product name and version
    {ControlKind::Text, {42, 26, 148, 8}, "Copyright (C) 2026 the Tarnwick developers"},
    {ControlKind::DefaultButton, {213, 52, 50, 14}, "OK"},
};

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        m_nBaseX = metrics.averageCharWidth();
        m_nBaseY = metrics.height();
    }
    QRect ToPixels(const QRect& units) const {
        return {units.x() * m_nBaseX / 4, units.y() * m_nBaseY / 8, units.width() * m_nBaseX / 4,
                units.height() * m_nBaseY / 8};
    }

private:
    int m_nBaseX;
    int m_nBaseY;
};

} // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tarnwick"));
    setModal(true);
    const DialogUnits units(font());
    setFixedSize(units.ToPixels(QRect(QPoint(), kDialogSize)).size());

    for (const TemplateControl& control : kControls) {
        const QRect rect = units.ToPixels(control.rect);
        switch (control.kind) {
        case ControlKind::Icon: {
            auto* icon = new QLabel(this);
            icon->setPixmap(ApplicationIcon().pixmap(rect.size()));
            icon->setGeometry(rect);
            break;
        }
        case ControlKind::Text: {
            const QString text = control.text != nullptr
                                     ? QString::fromUtf8(control.text)
                                     : QStringLiteral("%1 %2").arg(kApplicationName, kApplicationVersion);
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setGeometry(rect.adjusted(0, 0, 0, rect.height() / 2));
            break;
        }
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(QString::fromUtf8(control.text), this);
            button->setDefault(true);
            button->setGeometry(rect);
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
            break;
        }
        }
    }
}
