// What both panes do to open a path: read it into the document and report a failed allocation
// the way the program reports it.
#pragma once

#include "coff/image.h"

#include <string>

class CCoffDocument;
class QWidget;

// How opening a file went: enough to say why it is not shown.
struct ImageOpenOutcome {
    ImageReadResult read = ImageReadResult::Read;
    int error = 0;         // errno when the file could not be opened or read
    bool accepted = false; // the document holds a COFF object of a known machine, and shows it
};

// Opens `path` in `document`. The caller has had the previous image released.
ImageOpenOutcome OpenAcceptedImage(CCoffDocument& document, const char* path,
                                   QWidget* messageParent);

// Sets the main window's title to "Tarnwick[path]".
void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path);
