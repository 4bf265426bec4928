// What both panes do to read a path into the image: read it whole and report a failed allocation
// the way the program reports it. The caller has released the previous image.
#pragma once

#include "coff/image.h"

#include <string>

class QWidget;

// How reading a file went: enough to say why it is not shown.
struct ImageOpenOutcome {
    ImageReadResult read = ImageReadResult::Read;
    int error = 0;         // errno when the file could not be opened or read
    bool accepted = false; // the image holds a COFF object of a known machine, and is shown
};

// Reads `path` into the image.
ImageOpenOutcome ReadAcceptedImage(const char* path, QWidget* messageParent);

// Sets the main window's title to "Tarnwick[path]".
void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path);

// The pane at `column` of the splitter that holds `pane`, or null.
QWidget* SiblingPane(const QWidget* pane, int column);
