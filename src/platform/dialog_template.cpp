#include "platform/dialog_template.h"

#include "platform/window_class.h"
#include "platform/window_text.h"

#include <QFontMetrics>
#include <QWidget>

#include <vector>

CTemplateDialog::CTemplateDialog(const DLGTEMPLATE& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {
    if (m_template.title != nullptr)
        SetWindowText(this, QString::fromUtf8(m_template.title));
}

QRect CTemplateDialog::MapDialogRect(const QRect& units) const {
    const QFontMetrics metrics(font());
    const int baseX = metrics.averageCharWidth();
    const int baseY = metrics.height();
    return {units.x() * baseX / 4, units.y() * baseY / 8, units.width() * baseX / 4,
            units.height() * baseY / 8};
}

bool CTemplateDialog::CreateIndirect() {
    if (m_bWindowMade)
        return true;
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
