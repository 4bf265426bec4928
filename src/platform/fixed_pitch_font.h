// Choosing a font whose glyphs really share one advance. Desktops hand out "fixed" fonts that are
// not (a settings dialog that writes a sans face as the fixed font), and the font database's pitch
// flag is no help: it reports proportional for some monospaced families. So the glyphs decide.
#pragma once

#include <QFont>

namespace platform {

// True when the widest and the narrowest glyphs of a Latin text face (i, W, 0, M and the blank)
// have the same advance in `font` as it resolves on this system.
bool HasUniformAdvances(const QFont& font);

// The font to draw cells in when the desktop names `desktopFixed` as its fixed font: that font
// when it passes, else the system's `monospace` family with the typewriter hint, else a known
// monospaced family, each at the desktop font's size. When none passes, the last one tried.
QFont UsableFixedFont(const QFont& desktopFixed);

// The stock fixed font: the desktop's fixed font (QFontDatabase::FixedFont) put through
// UsableFixedFont. Measured once per process.
QFont SystemFixedFont();

} // namespace platform
