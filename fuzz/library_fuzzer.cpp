/*
 * Runs each libFuzzer input through RunLibraryInput and reports its problem text, empty when
 * nothing failed.
 */
#include "fuzz_entry.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UsePlainPages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ReportOrContinue(RunLibraryInput(data, size).problem);
}
