// The benchmarks' object generator, read back by llvm-readobj: whatever number of symbol records
// is asked for, the object holds at least the fixed ones, and every relocation names a symbol
// record (not an auxiliary record, not past the table).
#include "coff_generator.h"
#include "support/readobj_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace readobj;

namespace {

// The ".file" entry with two auxiliary records and four section symbols with one each.
constexpr uint32_t kFixedRecords = 11;

struct Case {
    uint32_t asked;
    CoffFormat format;
};

class GeneratorTest : public testing::TestWithParam<Case> {};

TEST_P(GeneratorTest, WritesAnObjectLlvmReadsWithEveryRelocationOnASymbol) {
    const Case c = GetParam();
    const std::optional<std::string> program = ReadobjProgram();
    ASSERT_TRUE(program) << "llvm-readobj not found: install the Debian package llvm";

    const std::vector<uint8_t> bytes = GenerateCoffObject(c.asked, c.format);
    const fs::path file =
        fs::path(testing::TempDir()) / ("generated-" + std::to_string(c.asked) + "-" +
                                        std::to_string(static_cast<int>(c.format)) + ".obj");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    const testing_process::CommandOutput readobj = RunReadobj(*program, file);
    fs::remove(file);
    ASSERT_EQ(readobj.status, 0) << readobj.err;
    EXPECT_EQ(readobj.err, "");
    const ReadobjNode tree = ParseReadobj(readobj.out);
    const ReadobjView view = ViewOf(tree);

    EXPECT_EQ(view.header.symbolCount, std::max(c.asked, kFixedRecords));
    // Where each symbol record starts in the table; the indices in between are auxiliary records.
    std::map<uint32_t, const Symbol*> recordAt;
    uint32_t index = 0;
    for (const Symbol& symbol : view.symbols) {
        recordAt[index] = &symbol;
        index += 1 + symbol.auxCount;
    }
    EXPECT_EQ(index, view.header.symbolCount);

    size_t relocations = 0;
    for (const Section& section : view.sections) {
        for (const Relocation& relocation : section.relocations) {
            ++relocations;
            const auto record = recordAt.find(relocation.symbolIndex);
            ASSERT_NE(record, recordAt.end())
                << section.storedName << " relocation at " << relocation.offset << " names record "
                << relocation.symbolIndex << ", which is no symbol";
            EXPECT_EQ(relocation.symbol, record->second->name);
        }
    }
    EXPECT_GT(relocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, GeneratorTest,
    testing::Values(Case{0, CoffFormat::Ordinary}, Case{1, CoffFormat::Ordinary},
                    Case{kFixedRecords, CoffFormat::Ordinary},
                    Case{kFixedRecords + 1, CoffFormat::Ordinary}, Case{1000, CoffFormat::Ordinary},
                    Case{0, CoffFormat::BigObject}, Case{kFixedRecords, CoffFormat::BigObject},
                    Case{1000, CoffFormat::BigObject}),
    [](const testing::TestParamInfo<Case>& info) {
        return std::string(info.param.format == CoffFormat::BigObject ? "BigObject" : "Ordinary") +
               std::to_string(info.param.asked);
    });

} // namespace
