#include "support/run_command.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_process {

CommandOutput RunCommand(const std::string& command) {
    CommandOutput result;
    // stderr goes to a file: reading two pipes in turn could block on the one not being read.
    char errPath[] = "/tmp/tarnwick-stderr-XXXXXX";
    const int errFile = ::mkstemp(errPath);
    if (errFile < 0)
        return result;
    ::close(errFile);
    FILE* pipe = ::popen(("( " + command + " ) 2>" + errPath).c_str(), "r");
    if (pipe != nullptr) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.out.append(buffer, n);
        const int raw = ::pclose(pipe);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ostringstream err;
        err << std::ifstream(errPath).rdbuf();
        result.err = err.str();
    }
    ::unlink(errPath);
    return result;
}

} // namespace testing_process
