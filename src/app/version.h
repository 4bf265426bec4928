#pragma once

inline constexpr const char* kApplicationName = "Tarnwick";
inline constexpr const char* kApplicationVersion = "1.12";
// Kept as the organisation name; nothing is ever stored under it.
inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
