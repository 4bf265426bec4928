#include "fuzz_entry.h"
#include "fuzz_inputs.h"

#include <QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The control is never shown, but its fonts and the clipboard need an application; offscreen,
    // the clipboard is the process's own, so nothing outside the fuzzer sees the blocks.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_paste";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down after libFuzzer has decided to exit gains nothing.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    return 0;
}

// Checked at exit. fontconfig, which Qt asks for the fonts, drops a few hundred bytes of its own
// while it reads the system's font configuration, once per process; nothing of ours is involved.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ReportOrContinue(RunPasteInput(data, size).problem);
}
