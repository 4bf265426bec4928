// The window classes that dialog templates name for plain controls: "Static" (a text, or with
// SS_ICON the icon whose resource path is its text) and "Button" (a push button that ends its
// dialog with its id, as IDOK and IDCANCEL do).
#pragma once

#include <cstdint>

inline constexpr uint32_t SS_ICON = 0x0003;
inline constexpr uint32_t SS_NOPREFIX = 0x0080;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Registers both classes, once per process.
void RegisterStandardControls();
