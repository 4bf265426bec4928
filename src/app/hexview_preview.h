// `tarnwick --hexview FILE`: the hex view alone, bound to FILE with its first 64 bytes framed, as a
// way to look at the control before the main window exists.
#pragma once

// The FILE given after --hexview, or null when the option is absent.
const char* HexViewPreviewPath(int argc, char** argv);

// Shows the window until it is closed; returns the exit status (2 when FILE cannot be read).
int RunHexViewPreview(int argc, char** argv, const char* path);
