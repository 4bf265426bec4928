// Writes valid x86-64 COFF objects of any size for the benchmarks: a ".file" entry with two
// auxiliary records, section symbols with one auxiliary record each, externals and statics
// (about half of them with long names in the string table), and sections with thousands of
// relocations. A big object has the same content behind the 56-byte big-object header, in
// 20-byte symbol and auxiliary records. An object has at least the 11 records of the ".file" entry
// and the section symbols, however few are asked for.
#pragma once

#include <cstdint>
#include <vector>

enum class CoffFormat { Ordinary, BigObject };

std::vector<uint8_t> GenerateCoffObject(uint32_t symbolRecords,
                                        CoffFormat format = CoffFormat::Ordinary);
