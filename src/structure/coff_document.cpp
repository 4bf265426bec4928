#include "structure/coff_document.h"

#include "coff/acceptance.h"
#include "coff/archive.h"

ImageReadResult CCoffDocument::Open(const char* path) {
    // The previous image goes before the next file is opened: two are never held at once.
    Close();
    const ImageReadResult result = ReadImageFromPath(path, m_image);
    if (result != ImageReadResult::Read)
        return result;
    if (ArchiveKindOf(m_image.View()) != ArchiveKind::None)
        m_library.Open(m_image.View());
    else if (IsAcceptedCoffImage(m_image.View()))
        m_structure.Open(m_image.View());
    return result;
}

void CCoffDocument::Close() {
    m_structure.Close();
    m_library.Close();
    m_image = LoadedImage();
}

const CStructureSource& CCoffDocument::Structure() const {
    if (IsLibrary())
        return m_library;
    return m_objectSource;
}
