// What both panes do to read a path into the image: read it whole and report a failed allocation
// the way the program reports it. The caller has released the previous image.
#pragma once

#include <string>

class QWidget;

// Reads `path` into the image; true when the image holds a file that is shown (accepted).
bool ReadAcceptedImage(const char* path, QWidget* messageParent);

// Sets the main window's title to "Tarnwick[path]".
void SetTitleForPath(QWidget* anyWidgetOfTheWindow, const std::string& path);

// The pane at `column` of the splitter that holds `pane`, or null.
QWidget* SiblingPane(const QWidget* pane, int column);
