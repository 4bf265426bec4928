#include "structure/coff_document.h"

#include "coff/acceptance.h"

ImageReadResult CCoffDocument::Open(const char* path) {
    // The previous image goes before the next file is opened: two are never held at once.
    Close();
    const ImageReadResult result = ReadImageFromPath(path, m_image);
    if (result == ImageReadResult::Read && IsAcceptedCoffImage(m_image.View()))
        m_structure.Open(m_image.View());
    return result;
}

void CCoffDocument::Close() {
    m_structure.Close();
    m_image = LoadedImage();
}
