#include "panes/image_loading.h"

#include "coff/acceptance.h"
#include "coff/image.h"
#include "platform/splitter.h"
#include "platform/window_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <cerrno>

ImageOpenOutcome ReadAcceptedImage(const char* path, QWidget* messageParent) {
    ImageOpenOutcome outcome;
    outcome.read = ReadImageFromPath(path);
    outcome.error = errno;
    if (outcome.read == ImageReadResult::OutOfMemory)
        QMessageBox::warning(messageParent, QCoreApplication::applicationName(),
                             QStringLiteral("Out of memory."));
    outcome.accepted = outcome.read == ImageReadResult::Read && IsAcceptedCoffImage(CurrentImage());
    return outcome;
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
