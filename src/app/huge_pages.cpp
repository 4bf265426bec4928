#include "app/huge_pages.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugePages = "glibc.malloc.hugetlb=1";

} // namespace

void RestartWithHugePageAllocator(char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
    const char* tunables = std::getenv(kTunables);
    // Already set, by the restart or by the user: leave it as it is.
    if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr)
        return;
    std::string value = tunables == nullptr || *tunables == '\0'
                            ? std::string(kHugePages)
                            : std::string(tunables) + ":" + kHugePages;
    if (::setenv(kTunables, value.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Could not restart: run on as we are, without the environment change.
    if (tunables == nullptr)
        ::unsetenv(kTunables);
    else
        ::setenv(kTunables, tunables, 1);
#else
    (void)argv;
#endif
}
