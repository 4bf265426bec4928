#include "panes/image_loading.h"

#include "coff/acceptance.h"
#include "coff/image.h"
#include "platform/splitter.h"
#include "platform/window_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

bool ReadAcceptedImage(const char* path, QWidget* messageParent) {
    if (ReadImageFromPath(path) == ImageReadResult::OutOfMemory) {
        QMessageBox::warning(messageParent, QCoreApplication::applicationName(),
                             QStringLiteral("Out of memory."));
        return false;
    }
    return IsAcceptedCoffImage(CurrentImage());
}

void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path) {
    SetWindowText(anyWidgetOfTheWindow->window(),
                  QStringLiteral("Tarnwick[") + QFile::decodeName(QByteArray::fromStdString(path)) +
                      QStringLiteral("]"));
}

QWidget* SiblingPane(const QWidget* pane, int column) {
    const auto* splitter = qobject_cast<const CSplitterWnd*>(pane->parentWidget());
    return splitter == nullptr ? nullptr : splitter->GetPane(0, column);
}
