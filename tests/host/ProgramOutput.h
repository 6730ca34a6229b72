// Runs the real quorvex program without a shell and keeps everything it prints, for the
// tests of its refusals.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace programoutput {

struct Result {
    int status = -1;     // exit code, or -1 when the program did not exit by itself
    std::string output;  // standard output and standard error together
};

// Changes to the environment the program inherits from the test.
struct Environment {
    std::vector<std::string> unset;  // names
    std::vector<std::string> set;    // "NAME=value"
};

Result run(const std::vector<std::string>& args, const Environment& env = {});
// Starts the program and returns at once; stop it with stop().
pid_t start(const std::vector<std::string>& args);
void stop(pid_t pid);

}  // namespace programoutput
