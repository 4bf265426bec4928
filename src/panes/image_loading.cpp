#include "panes/image_loading.h"

#include "platform/wait_cursor.h"
#include "platform/window_text.h"
#include "structure/coff_document.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

bool OpenAcceptedImage(CCoffDocument& document, const char* path, QWidget* messageParent) {
    ImageReadResult result;
    {
        // A big object takes a while to read and to lay out.
        CWaitCursor wait;
        result = document.Open(path);
    }
    if (result == ImageReadResult::OutOfMemory) {
        QMessageBox::warning(messageParent, QCoreApplication::applicationName(),
                             QStringLiteral("Out of memory."));
        return false;
    }
    return document.IsAccepted();
}

void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path) {
    SetWindowText(anyWidgetOfTheWindow->window(),
                  QStringLiteral("Tarnwick[") + QFile::decodeName(QByteArray::fromStdString(path)) +
                      QStringLiteral("]"));
}
