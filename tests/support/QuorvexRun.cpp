/*
 * Runs the quorvex binary through the shell and collects its standard output to the end, with
 * helpers that read a file and count matching lines.
 */
#include "support/QuorvexRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testsupport {

ProgramRun runQuorvex(const std::string& args) {
    ProgramRun r;
    const std::string cmd = "'" + std::string(QUORVEX_BINARY_DIR) + "/quorvex' " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = ::pclose(p);
    // Anything but a normal exit gives -1, the same status as when popen fails.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

size_t countLines(const std::string& text, const std::string& needle) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
