// generate-coff [--big-object] N FILE: writes a valid x86-64 COFF object with N symbol records
// (at least 11), as a big object with --big-object.
#include "coff_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool bigObject = argc == 4 && std::strcmp(argv[1], "--big-object") == 0;
    if (argc != 3 && !bigObject) {
        std::fprintf(stderr, "usage: generate-coff [--big-object] SYMBOL_RECORDS FILE\n");
        return 1;
    }
    const char* count = argv[argc - 2];
    const char* path = argv[argc - 1];
    const auto records = static_cast<uint32_t>(std::strtoul(count, nullptr, 10));
    const auto bytes =
        GenerateCoffObject(records, bigObject ? CoffFormat::BigObject : CoffFormat::Ordinary);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror(path);
        return 2;
    }
    return 0;
}
