// The one open file: its bytes, whether they are an accepted COFF object or a library of them, and
// the structure shown over them. The window's panes and the command line hold it the same way; it
// knows nothing of either, so the image's lifetime is decided in one place.
#pragma once

#include "coff/image.h"
#include "structure/coff_structure.h"
#include "structure/library_structure.h"
#include "structure/node_source.h"

#include <cstdint>

namespace document {

class CoffDocument {
public:
    // Frees the current image, then reads `path` whole. An image that is read stays held, shown
    // or not, until Close or the next Open; every other result leaves none. Acceptance is decided
    // here once, and an accepted image has its structure opened.
    coff::ImageReadOutcome Open(const char* path);
    // Shows nothing and frees the image. Whatever displays the bytes must have let go of them.
    void Close();

    // An image is held, whether it was accepted or not.
    bool HasImage() const { return !m_image.IsEmpty(); }
    // The held image is a COFF object, or a library, that is shown.
    bool IsAccepted() const { return m_structure.IsOpen() || m_library.IsOpen(); }
    // The shown image is a library ("!<arch>" or "!<thin>").
    bool IsLibrary() const { return m_library.IsOpen(); }

    // The bytes as they are now (empty when none are held).
    coff::ImageView Image() const { return m_image.View(); }
    // The same bytes for the hex view, which pastes into them in place.
    uint8_t* WritableBytes() { return m_image.Data(); }
    uint32_t Size() const { return m_image.Size(); }

    // The structure of an accepted image, object or library; shows nothing otherwise.
    const structure::NodeSource& Structure() const;
    // The same structure by its kind, for walks that take each kind its own way.
    const structure::CoffStructure& ObjectStructure() const { return m_structure; }
    const structure::LibraryStructure& Library() const { return m_library; }
    // Call before anything writes into the bytes: the structure's labels keep the values the
    // image was opened with. False when the copy that takes cannot be made.
    bool KeepOpenedBytes() {
        return IsLibrary() ? m_library.KeepOpenedBytes() : m_structure.KeepOpenedBytes();
    }

private:
    // Declared first so that it goes last: the structure reads it until it is closed.
    coff::LoadedImage m_image;
    structure::CoffStructure m_structure;
    structure::LibraryStructure m_library;
};

} // namespace document
