// What one fuzz input exercises. The libFuzzer entry points and the replay test both call these,
// so an input that once failed under the fuzzer fails the same way in the ordinary test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What one input came to: the first thing found wrong (empty when none), and how much it exercised
// (nodes built for an image, named records for the symbol target), so a replay can tell inputs
// that reach the interesting code from those rejected at the door.
struct InputOutcome {
    std::string problem;
    uint64_t items = 0;
};

// Loads the bytes as the image (an exact-size heap copy, so any overread is caught), and when the
// image is accepted builds the tree and maps every node to its range, as `--dump --ranges` does;
// then rebuilds from the same image as the window does on a repeated load notice, and releases
// the image. Memory errors and undefined behaviour are the sanitizers' to report.
InputOutcome RunImageInput(const uint8_t* data, size_t size);

// Loads the bytes as the image and checks symbol names, the label hash and the label index
// against plain reference models.
InputOutcome RunSymbolInput(const uint8_t* data, size_t size);
