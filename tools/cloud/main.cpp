// quorvex-cloud: development server for the cloud save of the game (query and update of key-value records).
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cloud/CloudHandler.h"
#include "cloud/CloudServer.h"
#include "cloud/CloudStore.h"

namespace {

// Set by the signal handler and passed to server.run() as its stop request.
std::atomic<bool> stopRequested{false};

// A handler may interrupt any code, so it does nothing but set the flag; printing and cleanup are
// left to main().
void onStopSignal(int) { stopRequested.store(true); }

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: quorvex-cloud [--port N] [--db PATH] [--host ADDR] [--prefix PATH]\n"
                 "  --port N     TCP port (default 8650; 0 picks a free port, printed at start)\n"
                 "  --db PATH    SQLite database file (default quorvex-cloud.db in the current folder)\n"
                 "  --host ADDR  numeric address to listen on (default 127.0.0.1)\n"
                 "  --prefix PATH  path the calls follow, e.g. /save (default none)\n");
}

// Accepts 0 to 65535 and leaves port unchanged on failure.
bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an old error would
    // otherwise look like a bad port.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // end == text means no digits were read; a character left at end rejects input such as "80a".
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qv::cloud::CloudServerOptions options;
    options.port = 8650;
    std::string dbPath = "quorvex-cloud.db";
    std::string prefix;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its branch and ends up in the final
        // else as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], options.port)) {
                std::fprintf(stderr, "quorvex-cloud: bad port %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--db" && hasValue) {
            dbPath = argv[++i];
        } else if (arg == "--prefix" && hasValue) {
            prefix = argv[++i];
            while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
            // Together with the loop above this gives one form: "save/" becomes "/save", and "/"
            // becomes empty, the same as no prefix.
            if (!prefix.empty() && prefix.front() != '/') prefix.insert(prefix.begin(), '/');
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else {
            std::fprintf(stderr, "quorvex-cloud: unknown or incomplete argument %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    // Game progress is the player's own: database and journal files readable by the owner only.
    ::umask(077);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    // The flags stay zero, so without SA_RESTART a blocking call such as poll returns with EINTR
    // when a stop signal arrives.
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Declared before handler and server so that it is destroyed last, closing the database after
    // both are gone.
    qv::cloud::CloudStore store;
    std::string error;
    if (!store.open(dbPath, error)) {
        std::fprintf(stderr, "quorvex-cloud: cannot open database %s: %s\n", dbPath.c_str(), error.c_str());
        return 1;
    }
    qv::cloud::CloudHandler handler(store, prefix);
    qv::cloud::CloudServer server(handler, options);
    if (!server.listen(error)) {
        std::fprintf(stderr, "quorvex-cloud: %s\n", error.c_str());
        // Startup failures exit with 1, command line errors with 2.
        return 1;
    }
    std::fprintf(stderr, "quorvex-cloud: database %s\n", dbPath.c_str());
    std::printf("quorvex-cloud listening on %s\n", server.address().c_str());
    // stdout is buffered when it goes to a pipe; flushing lets a waiting script read the address,
    // which it needs when port 0 was requested.
    std::fflush(stdout);

    server.run(stopRequested);
    std::fprintf(stderr, "quorvex-cloud: stopped\n");
    return 0;
}
