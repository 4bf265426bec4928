// Runs a shell command for a test and collects what it prints on stdout and stderr.
#pragma once

#include <filesystem>
#include <string>

namespace testing_process {

struct CommandOutput {
    int status = -1; // the exit status; -1 when the command could not run or did not exit
    std::string out;
    std::string err;
};

CommandOutput RunCommand(const std::string& command);

// A path quoted for the shell (the tests' paths hold no single quote).
inline std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace testing_process
