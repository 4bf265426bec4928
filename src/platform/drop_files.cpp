#include "platform/drop_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace platform {

DropFiles::DropFiles(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls())
        return;
    for (const QUrl& url : mime->urls()) {
        if (std::optional<std::string> path = LocalFilePath(url))
            m_paths.push_back(std::move(*path));
    }
}

std::optional<std::string> LocalFilePath(const QUrl& url) {
    if (!url.isLocalFile())
        return std::nullopt;
    // QUrl keeps a percent-encoded byte that is not part of valid UTF-8 encoded, so the fully
    // encoded path still holds every byte of the name; QUrl::toLocalFile would make them U+FFFD.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // No file name holds a NUL byte, and the path cut at one would name another file.
    if (path.contains('\0'))
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        path.prepend("//" + host.toUtf8()); // as QUrl::toLocalFile names a file on another host
    return path.toStdString();
}

bool DropFiles::CarriesFiles(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls())
        return false;
    for (const QUrl& url : mime->urls()) {
        if (LocalFilePath(url))
            return true;
    }
    return false;
}

void AcceptFileDrag(QDragEnterEvent* event) {
    if (DropFiles::CarriesFiles(event->mimeData()))
        event->acceptProposedAction();
}

DropFiles TakeFileDrop(QDropEvent* event) {
    DropFiles drop(event->mimeData());
    if (!drop.IsEmpty())
        event->acceptProposedAction();
    return drop;
}

} // namespace platform
