// The command line of the quorvex program (stable: automation and scripts rely on it).
#pragma once
#include <optional>
#include <string>

struct HostOptions {
    std::string assets;                        // --assets DIR
    std::string data;                          // --data DIR
    bool headless = false;                     // --headless
    long long frames = -1;                     // --frames N (-1: until the game ends or the window closes)
    bool realtime = false;                     // --realtime
    std::optional<long> seed;                  // --seed N
    std::string input;                         // --input FILE
    std::string dumpState;                     // --dump-state FILE
    bool dumpConfig = false;                   // --dump-config
    bool checkAssets = false;                  // --check-assets
    std::string screenshot;                    // --screenshot FILE
    std::string cloud;                         // --cloud URL
    std::optional<long long> uid;              // --uid N
    std::optional<int> startScene, startTask;  // --start-fight S T
    std::string today;                         // --today YYYYMMDD: the date the game reads as today
    std::string logFile;                       // --log FILE
    bool control = false;                      // --control: commands on stdin, answers on stdout
    std::string record;                        // --record FILE: write the session as a replayable script
    bool help = false;
};

// Parses argv; on a malformed line returns nothing and sets `error`.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();
