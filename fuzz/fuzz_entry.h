// What the fuzz entry points share: setting up the process and turning a disagreement found by a
// per-input check into a crash that libFuzzer records.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/prctl.h>

// The tree store asks for huge pages, which pays off for one big tree but makes every small
// tree fault in and zero 2 MiB per array; over thousands of inputs a second that dominates.
// Plain pages keep the fuzzers several times faster and change nothing they can observe.
inline void UsePlainPages() {
    ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

inline int ReportOrContinue(const std::string& problem) {
    if (problem.empty())
        return 0;
    std::fprintf(stderr, "==tarnwick fuzz== %s\n", problem.c_str());
    std::abort();
}
