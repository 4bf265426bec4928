#include "app/about_box.h"

#include "app/app_icon.h"
#include "app/version.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace app {

namespace {

enum class AboutControl { Icon, Text, OkButton };

struct AboutItem {
    AboutControl kind;
    const char* text; // the icon's resource path for the icon
    QRect units;      // dialog units
};

// The About box, in dialog units.
constexpr QSize kAboutSize(270, 73);
const AboutItem kAboutItems[] = {
    {AboutControl::Icon, kApplicationIconPath, {14, 14, 20, 20}},
    {AboutControl::Text, kProductAndVersion, {42, 14, 179, 8}},
    {AboutControl::Text, "Copyright (C) 2026 Tarnwick authors", {42, 26, 148, 8}},
    {AboutControl::OkButton, "OK", {213, 52, 50, 14}},
};

// The width of an average character of `font`, as its controls draw text: the mean advance of
// the 52 letters. A font's own average-width figure can be far narrower than its real text,
// and a box laid out in those units cuts its texts off.
double AverageCharWidth(const QFont& font) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetrics(font).horizontalAdvance(letters) / static_cast<double>(letters.size());
}

int ToPixels(int units, double pixelsPerUnit) {
    return static_cast<int>(std::lround(units * pixelsPerUnit));
}

QWidget* MakeControl(const AboutItem& item, const QRect& rect, QDialog* box) {
    const QString text = QString::fromUtf8(item.text);
    switch (item.kind) {
    case AboutControl::Icon: {
        auto* icon = new QLabel(box);
        icon->setPixmap(QIcon(text).pixmap(rect.size()));
        return icon;
    }
    case AboutControl::Text: {
        // Never wraps; plain text, so "&" shows as it is.
        auto* label = new QLabel(box);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
    case AboutControl::OkButton: {
        auto* ok = new QPushButton(text, box);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);
        return ok;
    }
    }
    return nullptr;
}

} // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    InitApplicationResources();
    setWindowTitle(QStringLiteral("About Tarnwick"));
    setModal(true);
}

QRect CAboutBox::MapDialogRect(const QRect& units) const {
    const double unitX = AverageCharWidth(font()) / 4;
    const double unitY = QFontMetrics(font()).height() / 8.0;
    return {ToPixels(units.x(), unitX), ToPixels(units.y(), unitY), ToPixels(units.width(), unitX),
            ToPixels(units.height(), unitY)};
}

void CAboutBox::CreateControls() {
    if (m_bControlsMade)
        return;
    m_bControlsMade = true;
    // The units follow the font the controls will have, which the style may still set.
    ensurePolished();
    setFixedSize(MapDialogRect(QRect(QPoint(), kAboutSize)).size());
    for (const AboutItem& item : kAboutItems) {
        const QRect rect = MapDialogRect(item.units);
        MakeControl(item, rect, this)->setGeometry(rect);
    }
}

int CAboutBox::DoModal() {
    CreateControls();
    return exec();
}

} // namespace app
