/*
 * Reads a path into the caller's document and hands back how that went; a second function titles
 * the top-level window.
 */
#include "panes/image_loading.h"

#include "platform/wait_cursor.h"
#include "platform/window_text.h"
#include "structure/coff_document.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

ImageOpenOutcome OpenAcceptedImage(CCoffDocument& document, const char* path,
                                   QWidget* messageParent) {
    ImageOpenOutcome outcome;
    {
        // A big object takes a while to read and to lay out.
        CWaitCursor wait;
        outcome.read = document.Open(path);
        // Taken before the wait cursor's destructor can change errno; a success need not reset it.
        outcome.error = errno;
    }
    // The wait cursor's scope has closed before this modal box blocks.
    if (outcome.read == ImageReadResult::OutOfMemory)
        QMessageBox::warning(messageParent, QCoreApplication::applicationName(),
                             QStringLiteral("Out of memory."));
    outcome.accepted = document.IsAccepted();
    return outcome;
}

void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path) {
    SetWindowText(anyWidgetOfTheWindow->window(),
                  QStringLiteral("Tarnwick[") + QFile::decodeName(QByteArray::fromStdString(path)) +
                      QStringLiteral("]"));
}
