// The one owner of the open file for the window: every way of opening a file (File > Open, a drop
// on either pane, the command line) and closing it goes through here, and the panes learn what
// happened from its signals instead of asking each other.
//
// An open announces, in this order: fileOpening (before anything changes), imageReleasing (only
// when an image was held; its bytes are still valid during the signal and freed right after),
// then, once an accepted image has been read, imageLoaded (bind its bytes) and structureOpened
// (show its tree). So whatever shows the bytes lets go of them before they are freed, and the
// bytes are bound before the tree is shown, whichever pane the file was dropped on.
//
// The signals carry what they announce, the bytes and the structure, so that a listener holds
// what it shows from the signal on and never asks for the document. Both stay valid until the
// next imageReleasing.
#pragma once

#include "document/coff_document.h"
#include "document/document_open.h"
#include "structure/node_source.h"

#include <QObject>

#include <cstdint>
#include <span>
#include <string>

namespace document {

class DocumentController : public QObject {
    Q_OBJECT
public:
    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    // Releases the current image, reads `path` (under the wait cursor) and announces an accepted
    // image. The answer says why a file is not shown.
    ImageOpenOutcome Open(const std::string& path);
    // Releases the current image, if any.
    void Close();
    // Bytes are about to be written over the image: the tree keeps the values it was opened
    // with. False when the copy that takes cannot be made.
    bool KeepOpenedBytes();

    CoffDocument& Document() { return m_document; }
    const CoffDocument& Document() const { return m_document; }

signals:
    // `path` (the file system's bytes) is about to be opened, whatever comes of it.
    void fileOpening(const std::string& path);
    // The held image is about to be freed: let go of its bytes now.
    void imageReleasing();
    // The memory for the file's bytes could not be had; nothing is loaded.
    void outOfMemory();
    // An accepted image is held: `bytes` are the whole image, written in place by a paste.
    void imageLoaded(std::span<uint8_t> bytes);
    // The accepted image's structure is open: `source` is the tree to show.
    void structureOpened(const structure::NodeSource& source);

private:
    void Release();

    CoffDocument m_document;
};

} // namespace document
