#pragma once

#define TARNWICK_VERSION "1.12"

inline constexpr const char* kApplicationVersion = TARNWICK_VERSION;
// The product name and version as the About box shows them.
inline constexpr const char* kProductAndVersion = "Tarnwick " TARNWICK_VERSION;
// Kept as the organisation name; nothing is ever stored under it.
inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
