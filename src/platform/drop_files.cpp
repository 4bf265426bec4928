#include "platform/drop_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

CDropFiles::CDropFiles(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls())
        return;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            m_paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
}

bool CDropFiles::CarriesFiles(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls())
        return false;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

void AcceptFileDrag(QDragEnterEvent* event) {
    if (CDropFiles::CarriesFiles(event->mimeData()))
        event->acceptProposedAction();
}

CDropFiles TakeFileDrop(QDropEvent* event) {
    CDropFiles drop(event->mimeData());
    if (!drop.IsEmpty())
        event->acceptProposedAction();
    return drop;
}
