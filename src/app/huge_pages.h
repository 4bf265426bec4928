// Page faults dominate the cost of filling a tree of millions of nodes (and of the views Qt
// builds over it): at 4 KiB a page, a million-record object takes tens of thousands of them.
// glibc's allocator asks for transparent huge pages when its tunable says so; the tunable is read
// only at start-up, so the process restarts itself once with it set.
#pragma once

// Returns only when the allocator already asks for huge pages, or when restarting failed.
void RestartWithHugePageAllocator(char** argv);
