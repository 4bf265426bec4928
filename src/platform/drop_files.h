// The files of a drop, as full local paths in the file system's own bytes. Only local files
// count: a drop of text or of remote URLs carries no files.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QUrl;

namespace platform {

class DropFiles {
public:
    explicit DropFiles(const QMimeData* mime);

    unsigned DragQueryFileCount() const { return static_cast<unsigned>(m_paths.size()); }
    const std::string& DragQueryFile(unsigned index) const { return m_paths.at(index); }
    bool IsEmpty() const { return m_paths.empty(); }

    static bool CarriesFiles(const QMimeData* mime);

private:
    std::vector<std::string> m_paths;
};

// The path a local-file URL names, in the file system's bytes; nothing for any other URL. A
// name need not be valid UTF-8, so the URL's percent-encoding is decoded straight to bytes.
std::optional<std::string> LocalFilePath(const QUrl& url);

// Accepts a drag that carries at least one local file; anything else is left alone.
void AcceptFileDrag(QDragEnterEvent* event);
// The local files of a drop, accepting the drop when there are any; empty otherwise.
DropFiles TakeFileDrop(QDropEvent* event);

} // namespace platform
