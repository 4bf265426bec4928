#include "platform/dialog_template.h"

#include "platform/window_class.h"

#include <QFontMetrics>
#include <QWidget>

#include <cmath>
#include <vector>

CTemplateDialog::CTemplateDialog(const DLGTEMPLATE& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {
    if (m_template.title != nullptr)
        setWindowTitle(QString::fromUtf8(m_template.title));
}

namespace {

// The width of an average character of `font`, as its controls draw text: the mean advance of
// the 52 letters. A font's own average-width figure can be far narrower than its real text,
// and a template laid out in those units cuts its texts off.
double AverageCharWidth(const QFont& font) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetrics(font).horizontalAdvance(letters) / static_cast<double>(letters.size());
}

int ToPixels(int units, double pixelsPerUnit) {
    return static_cast<int>(std::lround(units * pixelsPerUnit));
}

} // namespace

QRect CTemplateDialog::MapDialogRect(const QRect& units) const {
    const double unitX = AverageCharWidth(font()) / 4;
    const double unitY = QFontMetrics(font()).height() / 8.0;
    return {ToPixels(units.x(), unitX), ToPixels(units.y(), unitY), ToPixels(units.width(), unitX),
            ToPixels(units.height(), unitY)};
}

bool CTemplateDialog::CreateIndirect() {
    if (m_bWindowMade)
        return true;
    // The units follow the font the controls will have, which the style may still set.
    ensurePolished();
    setFixedSize(MapDialogRect(QRect(QPoint(), m_template.size)).size());
    for (const DLGITEMTEMPLATE& item : m_template.items) {
        const QString text = item.text != nullptr ? QString::fromUtf8(item.text) : QString();
        // Controls of a dialog are always its children, whatever the template's style says.
        if (CreateWindowByClass(item.className, this, item.style | WS_CHILD,
                                MapDialogRect(item.rect), item.id, text) == nullptr) {
            DestroyControls();
            return false;
        }
    }
    m_bWindowMade = true;
    return true;
}

int CTemplateDialog::DoModal() {
    if (!CreateIndirect())
        return -1;
    return exec();
}

void CTemplateDialog::done(int result) {
    QDialog::done(result);
    DestroyControls();
}

void CTemplateDialog::DestroyControls() {
    m_bWindowMade = false;
    // Collected first: destroying a window takes it out of the list of children.
    const std::vector<QWidget*> children = [this] {
        const auto list = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return std::vector<QWidget*>(list.begin(), list.end());
    }();
    for (QWidget* child : children)
        DestroyWindow(child);
}
