// What one fuzz input exercises. The libFuzzer entry points and the replay test both call these,
// so an input that once failed under the fuzzer fails the same way in the ordinary test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What one input came to: the first thing found wrong (empty when none), and how much it exercised
// (nodes walked for an image, named records for the symbol target, bytes pasted, operations on
// bound bytes for the hex view's arithmetic), so a replay can tell inputs that reach the
// interesting code from those rejected at the door.
struct InputOutcome {
    std::string problem;
    uint64_t items = 0;
};

// Loads the bytes as the image (an exact-size heap copy, so any overread is caught), and when the
// image is accepted opens its structure and walks every node, mapping each to its range as
// `--dump --ranges` does; then closes the structure and opens it again on the same bytes, as
// opening the same file again does, and releases the image. Memory errors and undefined behaviour
// are the sanitizers' to report.
InputOutcome RunImageInput(const uint8_t* data, size_t size);

// Puts the bytes in a file and opens it through the document, as the window and the dump open a
// path, so libraries and the objects they hold are read by the code that shows them; walks every
// node (each names its parent and row, has a label and frames bytes of the file only), then closes
// the document and opens the same file again, which must give the same tree.
InputOutcome RunLibraryInput(const uint8_t* data, size_t size);

// Loads the bytes as the image and checks symbol names and the records the rows of "Symbols"
// stand for against plain reference models.
InputOutcome RunSymbolInput(const uint8_t* data, size_t size);

// Binds a buffer of the size the input asks for to a real hex view control, with the caret,
// selection, settings and read-only flag it asks for, puts the rest of the input on the clipboard
// as a "BinaryData" block and sends the control the paste command; then checks what was written
// and what the control shows against what the block carried. Needs a QApplication.
InputOutcome RunPasteInput(const uint8_t* data, size_t size);

// Lays the hex view out from the metrics, sizes and settings the input asks for and runs caret
// moves, hit tests, highlight outlines and scrolls into view against it, holding each result to
// the clamps the view promises. Needs no application.
InputOutcome RunHexMathInput(const uint8_t* data, size_t size);
