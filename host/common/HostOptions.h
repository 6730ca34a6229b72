// The command line of the quorvex program (stable: automation and scripts rely on it).
#pragma once
#include <optional>
#include <string>

struct HostOptions {
    std::string assets;                        // --assets DIR
    std::string data;                          // --data DIR
    bool dataGiven = false;                    // --data was on the command line (even empty)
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
    std::string language;                      // --lang zh|en ("": not given)
    std::string logFile;                       // --log FILE
    bool control = false;                      // --control: commands on stdin, answers on stdout
    std::string record;                        // --record FILE: write the session as a replayable script
    bool help = false;
};

// Parses argv; on a malformed line returns nothing and sets `error`.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();
// A real calendar date written YYYYMMDD (1900 or later), as --today and a script's "# today" take.
bool isCalendarDate(const std::string& s);
// What the file system must offer the options before anything starts: a non-empty --data, an
// --assets folder that exists, a --log file that can be written, an --input that is a regular
// file, folders that exist for the files written at exit. False with a message naming the flag.
bool checkHostOptions(const HostOptions& o, std::string& error);
