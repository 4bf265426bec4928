/*
 * Runs each libFuzzer input through the hex view arithmetic checks, aborting on a problem.
 */
#include "fuzz_entry.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ReportOrContinue(RunHexMathInput(data, size).problem);
}
