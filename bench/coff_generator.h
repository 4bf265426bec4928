// Writes valid x86-64 COFF objects of any size for the benchmarks: a ".file" entry with two
// auxiliary records, section symbols with one auxiliary record each, externals and statics
// (about half of them with long names in the string table), and sections with thousands of
// relocations.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GenerateCoffObject(uint32_t symbolRecords);
