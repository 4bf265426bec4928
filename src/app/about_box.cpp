#include "app/about_box.h"

#include "app/app_icon.h"
#include "app/version.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace app {

namespace {

// Every measure of the box is taken in its font, so that the box grows with its texts: a
// horizontal unit is a quarter of an average character's width, a vertical unit an eighth of a
// line. The average is the mean advance of the 52 letters, as the labels draw them: a font's own
// average-width figure can be far narrower than its real text, and a box measured by it cuts its
// texts off.
class FontUnits {
public:
    explicit FontUnits(const QFont& font) {
        static const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const QFontMetrics metrics(font);
        m_across = metrics.horizontalAdvance(letters) / (4.0 * letters.size());
        m_down = metrics.height() / 8.0;
    }
    int Across(int units) const { return static_cast<int>(std::lround(units * m_across)); }
    int Down(int units) const { return static_cast<int>(std::lround(units * m_down)); }
    QSize Size(int across, int down) const { return {Across(across), Down(down)}; }

private:
    double m_across = 0;
    double m_down = 0;
};

// Never wraps; plain text, so "&" shows as it is.
QLabel* MakeText(const char* text, QWidget* box) {
    auto* label = new QLabel(box);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(text));
    return label;
}

} // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    InitApplicationResources();
    setWindowTitle(QStringLiteral("About Tarnwick"));
    setModal(true);
}

void CAboutBox::CreateControls() {
    if (m_controlsMade)
        return;
    m_controlsMade = true;
    // The measures follow the font the controls will have, which the style may still set.
    ensurePolished();
    const FontUnits units(font());

    auto* icon = new QLabel(this);
    const QSize iconSize = units.Size(20, 20);
    icon->setFixedSize(iconSize);
    icon->setPixmap(QIcon(QString::fromUtf8(kApplicationIconPath)).pixmap(iconSize));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(units.Down(4));
    texts->addWidget(MakeText(kProductAndVersion, this));
    texts->addWidget(MakeText("Copyright (C) 2026 Tarnwick authors", this));
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(units.Across(8));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setFixedSize(units.Size(50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(units.Across(14), units.Down(14), units.Across(7), units.Down(7));
    box->setSpacing(0);
    box->addLayout(top, 1);
    box->addWidget(ok, 0, Qt::AlignRight);

    // Roomier than the texts need, and not resizable.
    setFixedSize(units.Size(270, 73));
    // The controls are placed now, shown or not.
    box->activate();
}

int CAboutBox::DoModal() {
    CreateControls();
    return exec();
}

} // namespace app
