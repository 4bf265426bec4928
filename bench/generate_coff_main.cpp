// generate-coff N FILE: writes a valid x86-64 COFF object with N symbol records.
#include "coff_generator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate-coff SYMBOL_RECORDS FILE\n");
        return 1;
    }
    const auto records = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto bytes = GenerateCoffObject(records);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    return 0;
}
