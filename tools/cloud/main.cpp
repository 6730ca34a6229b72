// quorvex-cloud: development server for the cloud save of the game (query and update of key-value records).
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cloud/CloudHandler.h"
#include "cloud/CloudServer.h"
#include "cloud/CloudStore.h"

namespace {

// Set by the signal handler and handed to server.run() as its request to stop.
std::atomic<bool> stopRequested{false};

// Does no more than store a flag, because very little is permitted inside a signal handler;
// messages and cleanup are left to main.
void onStopSignal(int) { stopRequested.store(true); }

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: quorvex-cloud [--port N] [--db PATH|URI] [--db-connections N] [--host ADDR]"
                 " [--prefix PATH]\n"
                 "  --port N     TCP port (default 8650; 0 picks a free port, printed at start)\n"
                 "  --db PATH    SQLite database file (default quorvex-cloud.db in the current folder)\n"
                 "  --db URI     PostgreSQL instead: a libpq URI, postgresql://... or postgres://...\n"
                 "               (several servers may share one database)\n"
                 "  --db-connections N  PostgreSQL connections this server opens at most (default 16)\n"
                 "  --host ADDR  numeric address to listen on (default 127.0.0.1)\n"
                 "  --prefix PATH  path the calls follow, e.g. /save (default none)\n");
}

// Accepts a decimal number only if it fills the whole text and lies within low to high, both
// included: "8650x" fails at the x, and 70000 fails against 65535. errno is cleared first because
// strtol sets it on overflow but doesn't reset it on success. The range is checked before
// narrowing to int, and number keeps its old value on failure.
bool parseNumber(const char* text, long low, long high, int& number) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    number = static_cast<int>(value);
    return true;
}

// An argument as it may be echoed: a URI may carry a password, so it is not shown.
std::string shown(const std::string& arg) {
    return arg.find("://") == std::string::npos ? arg : std::string("(a URI, not shown)");
}

}  // namespace

int main(int argc, char** argv) {
    qv::cloud::CloudServerOptions options;
    options.port = 8650;
    std::string dbPath = "quorvex-cloud.db";
    std::string prefix;
    int dbConnections = 16;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches none of the value branches and ends in
        // the error branch below.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--port" && hasValue) {
            // The increment consumes the value, so the loop doesn't take it for an option; argv[i]
            // in the message is then the value itself.
            if (!parseNumber(argv[++i], 0, 65535, options.port)) {
                std::fprintf(stderr, "quorvex-cloud: bad port %s\n", shown(argv[i]).c_str());
                return 2;
            }
        } else if (arg == "--db" && hasValue) {
            dbPath = argv[++i];
        } else if (arg == "--db-connections" && hasValue) {
            if (!parseNumber(argv[++i], 1, 1000, dbConnections)) {
                std::fprintf(stderr, "quorvex-cloud: bad connection count %s\n", shown(argv[i]).c_str());
                return 2;
            }
        } else if (arg == "--prefix" && hasValue) {
            // Brought to one form, with a leading slash and no trailing one: "save/" becomes
            // "/save", while "/" becomes empty, the same as no prefix.
            prefix = argv[++i];
            while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
            if (!prefix.empty() && prefix.front() != '/') prefix.insert(prefix.begin(), '/');
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else {
            std::fprintf(stderr, "quorvex-cloud: unknown or incomplete argument %s\n", shown(arg).c_str());
            usage(stderr);
            return 2;
        }
    }

    // Game progress is the player's own: database and journal files readable by the owner only.
    ::umask(077);
    // Writing to a client that has hung up then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The flags stay zero, so without SA_RESTART a signal can interrupt a blocking call instead of
    // having it resumed.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::string error;
    // Messages use this description in place of dbPath, which may be a URI with a password.
    const std::string dbShown = qv::cloud::describeDatabase(dbPath);
    // Opened after the umask call, since a file's permissions are fixed when it is created.
    // Declared before handler and server, the store is destroyed after both.
    const std::unique_ptr<qv::cloud::CloudStore> store =
        qv::cloud::openCloudStore(dbPath, dbConnections, error);
    if (!store) {
        std::fprintf(stderr, "quorvex-cloud: cannot open %s: %s\n", dbShown.c_str(), error.c_str());
        return 1;
    }
    qv::cloud::CloudHandler handler(*store, prefix);
    qv::cloud::CloudServer server(handler, options);
    // Must come before the address is printed: with port 0 the actual port is known only once the
    // socket is bound.
    if (!server.listen(error)) {
        std::fprintf(stderr, "quorvex-cloud: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "quorvex-cloud: records in %s\n", dbShown.c_str());
    std::printf("quorvex-cloud listening on %s\n", server.address().c_str());
    // Output to a pipe or file is buffered, so without the flush a script waiting for the address
    // would not see it while the server runs.
    std::fflush(stdout);

    // Blocks for the life of the server; a stop by signal ends in a normal return, so the
    // destructors run and the exit status is 0.
    server.run(stopRequested);
    std::fprintf(stderr, "quorvex-cloud: stopped\n");
    return 0;
}
