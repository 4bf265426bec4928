// Replays what the fuzzers start from and every input they ever failed on through the same
// per-input code, so a fixed failure stays fixed in the ordinary sanitizer build.

#include "fuzz_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name; // also the folder of its kept inputs
    InputOutcome (*run)(const uint8_t*, size_t);
    // The folder of fuzz/corpus its seeds are in, or null for the objects the image targets share.
    const char* seedFolder;
    size_t minSeeds;
    // The seeds' extension in that folder; none for any file.
    const char* seedExtension = ".bin";
    // It starts from the shared objects as well as from its folder.
    bool withObjects = false;
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const Target kTargets[] = {
    {"image", RunImageInput, nullptr, 20},
    {"library", RunLibraryInput, "library", 24, "", true},
    {"symbol", RunSymbolInput, nullptr, 20},
    {"paste", RunPasteInput, "paste", 10},
    {"hexmath", RunHexMathInput, "hexmath", 5},
};

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension = {}) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The seeds scripts/fuzz starts a target from.
std::vector<fs::path> SeedFiles(const Target& target) {
    std::vector<fs::path> seeds;
    if (target.seedFolder != nullptr) {
        seeds = FilesIn(fs::path(TARNWICK_FUZZ_CORPUS) / target.seedFolder, target.seedExtension);
        if (!target.withObjects)
            return seeds;
    }
    for (const fs::path& file : FilesIn(TARNWICK_TEST_DATA, ".obj"))
        seeds.push_back(file);
    for (const fs::path& file : FilesIn(fs::path(TARNWICK_TEST_DATA) / "foreign", ".o"))
        seeds.push_back(file);
    for (const fs::path& file : FilesIn(fs::path(TARNWICK_TEST_DATA) / "anonymous", ".obj"))
        seeds.push_back(file);
    for (const fs::path& file : FilesIn(TARNWICK_FUZZ_CORPUS, ".obj"))
        seeds.push_back(file);
    return seeds;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReplaySummary {
    size_t inputs = 0;
    size_t reaching = 0; // inputs that got past the door (a structure opened, a name read)
};

ReplaySummary Replay(const Target& target, const std::vector<fs::path>& files) {
    ReplaySummary summary;
    for (const fs::path& file : files) {
        // A sanitizer report ends the process before any assertion can name the input.
        std::fprintf(stderr, "replaying %s on %s\n", target.name, file.c_str());
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = ReadFile(file);
        const InputOutcome outcome = target.run(bytes.data(), bytes.size());
        EXPECT_EQ(outcome.problem, "");
        ++summary.inputs;
        summary.reaching += outcome.items != 0;
    }
    return summary;
}

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedsRunClean) {
    const std::vector<fs::path> seeds = SeedFiles(GetParam());
    ASSERT_GE(seeds.size(), GetParam().minSeeds) << "the seed folders were not found";
    const ReplaySummary summary = Replay(GetParam(), seeds);
    // Most seeds go deep (a few are turned away by the acceptance test, and some paste seeds must
    // write nothing); a replay where nothing gets past the door would prove nothing.
    EXPECT_GT(summary.reaching, seeds.size() / 2);
}

TEST_P(FuzzReplay, KeptFailuresRunClean) {
    ASSERT_TRUE(fs::is_directory(TARNWICK_FUZZ_REGRESSIONS));
    // No folder for a target simply means it never failed.
    Replay(GetParam(), FilesIn(fs::path(TARNWICK_FUZZ_REGRESSIONS) / GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
