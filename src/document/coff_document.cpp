#include "document/coff_document.h"

#include "coff/acceptance.h"
#include "coff/archive.h"

using namespace coff;
using namespace structure;

namespace document {

ImageReadOutcome CoffDocument::Open(const char* path) {
    // The previous image goes before the next file is opened: two are never held at once.
    Close();
    const ImageReadOutcome outcome = ReadImageFromPath(path, m_image);
    if (outcome.result != ImageReadResult::Read)
        return outcome;
    if (ArchiveKindOf(m_image.View()) != ArchiveKind::None)
        m_library.Open(m_image.View());
    else if (IsAcceptedCoffImage(m_image.View()))
        m_structure.Open(m_image.View());
    return outcome;
}

void CoffDocument::Close() {
    m_structure.Close();
    m_library.Close();
    m_image = LoadedImage();
}

const NodeSource& CoffDocument::Structure() const {
    if (IsLibrary())
        return m_library;
    return m_structure;
}

} // namespace document
