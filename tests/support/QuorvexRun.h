// Running the real quorvex program from a test: the command line in, the exit status and
// standard output back (the log goes to --log files, standard error is dropped).
#pragma once
#include <string>

namespace testsupport {

struct ProgramRun {
    int status = -1;
    std::string out;
};

// `args` must hold only the test's own temporary paths and fixed words.
ProgramRun runQuorvex(const std::string& args);
// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);
// How many lines of `text` contain `needle`.
size_t countLines(const std::string& text, const std::string& needle);

}  // namespace testsupport
