// What both panes do to open a path: read it into the document and report a failed allocation
// the way the program reports it.
#pragma once

#include <string>

class CCoffDocument;
class QWidget;

// Opens `path` in `document`; true when it holds a file that is shown (accepted). The caller has
// had the previous image released.
bool OpenAcceptedImage(CCoffDocument& document, const char* path, QWidget* messageParent);

// Sets the main window's title to "Tarnwick[path]".
void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path);
