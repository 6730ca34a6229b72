// The program's entry on every platform: on Android SDL_main.h renames it SDL_main, which SDL's
// activity calls on its own thread.
#include <cstdio>

#include <SDL_main.h>

#include "common/HostApp.h"
#include "common/HostOptions.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = parseHostOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quorvex: %s\n%s", error.c_str(), hostUsage());
        return 2;
    }
    // Answered before the check, so help works even beside options that would fail it.
    if (options->help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }
    if (!checkHostOptions(*options, error)) {
        std::fprintf(stderr, "quorvex: %s\n", error.c_str());
        return 2;
    }
    return runHost(*options);
}
