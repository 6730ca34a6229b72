/*
 * Launches the program by fork and execve, with the argument list and environment passed as they
 * are. One path joins the child's output streams in a pipe, reads it to the end and then collects
 * the exit code; the other discards the output and leaves the child running until it is terminated
 * and reaped.
 */
#include "ProgramOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace programoutput {
namespace {

// The test's environment with `env` applied, as NAME=value lines.
std::vector<std::string> environmentFor(const Environment& env) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& n : env.unset) drop = drop || n == name;
        // An inherited variable that is about to be set is dropped too, so its name does not occur
        // twice.
        for (const std::string& s : env.set) drop = drop || s.substr(0, s.find('=')) == name;
        if (!drop) out.push_back(entry);
    }
    out.insert(out.end(), env.set.begin(), env.set.end());
    return out;
}

pid_t spawn(const std::vector<std::string>& args, int errFd, const Environment& env = {}) {
    const std::string program = std::string(QUORVEX_BINARY_DIR) + "/quorvex";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Built before the fork: the child only execs.
    const std::vector<std::string> lines = environmentFor(env);
    std::vector<char*> envp;
    for (const std::string& l : lines) envp.push_back(const_cast<char*>(l.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(errFd >= 0 ? errFd : null, STDOUT_FILENO);
        ::dup2(errFd >= 0 ? errFd : null, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; _exit leaves the stdio buffers copied from the test
        // unflushed.
        _exit(127);
    }
    return pid;
}

}  // namespace

Result run(const std::vector<std::string>& args, const Environment& env) {
    Result r;
    int fds[2];
    if (::pipe(fds) != 0) return r;
    const pid_t pid = spawn(args, fds[1], env);
    ::close(fds[1]);
    // Read until end of file before waiting: a child blocked on a full pipe would never exit.
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, (size_t)n);
    ::close(fds[0]);
    int st = 0;
    if (pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
    return r;
}

pid_t start(const std::vector<std::string>& args) { return spawn(args, -1); }

void stop(pid_t pid) {
    // kill() with 0 or -1 would signal a whole group of processes, not one child.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace programoutput
