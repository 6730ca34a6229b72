/*
 * Turns the command line into a HostOptions value in two passes. parseHostOptions judges only the
 * words themselves: spelling, number ranges, calendar dates. checkHostOptions then asks the file
 * system whether the named files and folders will serve. Both stop at the first problem and
 * describe it in `error`, so the caller has one message to show; neither prints anything.
 */
#include "common/HostOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "config/ConfigData.h"

namespace {
// The whole word must be the number: std::from_chars skips no blanks, takes no leading '+', and
// reports a value that does not fit T as an error. For "12x" it stops at the 'x', so r.ptr differs
// from end and the word is refused, although `out` already holds 12; use `out` only after true.
template <class T>
bool parseNumber(const char* s, T& out) {
    if (!s || !*s) return false;
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* hostUsage() {
    return "usage: quorvex [options]\n"
           "  --assets DIR        asset root (default: the built asset pack)\n"
           "  --data DIR          where the preference store lives\n"
           "  --headless          no window, no sound device\n"
           "  --frames N          stop after N frames\n"
           "  --realtime          headless: pace frames at 60 Hz\n"
           "  --seed N            seed the random generator with N (default: the clock, in milliseconds)\n"
           "  --input FILE        scripted input (frame, then key-down/key-up CODE or touch-begin/move/end X "
           "Y)\n"
           "  --dump-state FILE   on exit, write the state as JSON\n"
           "  --dump-config       print every configuration table as JSON and exit\n"
           "  --check-assets      load every content file and list each that fails\n"
           "  --screenshot FILE   desktop: write the last frame as PNG on exit\n"
           "  --cloud URL         cloud-save address\n"
           "  --uid N             account of the desktop host activity\n"
           "  --start-fight S T   after loading, open the fight of scene S, task T (0-based)\n"
           "  --today YYYYMMDD    the date the game reads as today (rewards, hub, title screen)\n"
           "  --lang zh|en        the language to play in (else the stored choice, else the system's)\n"
           "  --log FILE          write the platform log there as well\n"
           "  --control           read commands on stdin, answer on stdout (JSON lines)\n"
           "  --record FILE       write the seed, the date and every input event to FILE\n";
}

// Eight digits naming a real day (leap years included), years 1900-9999.
bool isCalendarDate(const std::string& s) {
    // Checked before the conversions below: with eight digits guaranteed, std::stoi always finds a
    // number of at most four digits and cannot throw.
    if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    const int y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(4, 2)), d = std::stoi(s.substr(6, 2));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which uses m - 1 as an index.
    if (y < 1900 || m < 1 || m > 12 || d < 1) return false;
    // 20000229 passes because 2000 divides by 400; 19000229 fails because 1900 divides by 100 but
    // not by 400, which leaves February 28 days.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error) {
    HostOptions o;
    // Starts at 1 because argv[0] is the program's name. An option given twice keeps its last
    // value, since each branch simply assigns.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word whatever it looks like, so "--data --headless" names a folder
        // "--headless". Advancing i here makes the loop's own ++i step past the value. `a` is a
        // copy of the flag, so messages still name it after i has moved.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // The type of `out` sets the accepted range, so an int target refuses what a long long one
        // would take. When the word is missing, value() has already filled in `error`.
        auto number = [&](auto& out, const char* what) {
            const char* v = value(what);
            if (!v) return false;
            if (!parseNumber(v, out)) {
                error = a + ": not a number: " + v;
                return false;
            }
            return true;
        };
        if (a == "--assets") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.assets = v;
        } else if (a == "--data") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.data = v;
            // Keeps `--data ""` apart from no --data at all; checkHostOptions refuses the first
            // and lets the second fall back to a default folder.
            o.dataGiven = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!number(o.frames, "a frame count")) return std::nullopt;
            // -1 is the field's default and stands for no limit, so a negative count is refused
            // here instead of being read as that. 0 is accepted.
            if (o.frames < 0) {
                error = "--frames must not be negative";
                return std::nullopt;
            }
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--seed") {
            // Goes through a plain long because std::from_chars cannot write into a std::optional;
            // o.seed stays empty unless the option was given.
            long s = 0;
            if (!number(s, "a seed")) return std::nullopt;
            o.seed = s;
        } else if (a == "--input") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.input = v;
        } else if (a == "--dump-state") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.dumpState = v;
        } else if (a == "--dump-config") {
            o.dumpConfig = true;
        } else if (a == "--check-assets") {
            o.checkAssets = true;
        } else if (a == "--screenshot") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--cloud") {
            const char* v = value("a URL");
            if (!v) return std::nullopt;
            o.cloud = v;
        } else if (a == "--uid") {
            long long u = 0;
            // Any long long passes here. startHostActivity narrows it: a value outside 1 to
            // INT_MAX is logged and the login is as a guest.
            if (!number(u, "an account number")) return std::nullopt;
            o.uid = u;
        } else if (a == "--start-fight") {
            int s = 0, t = 0;
            // Consumes two words, one call each. "--start-fight 3" at the end of the line gets
            // past the scene and fails on the second call with "--start-fight needs a task".
            if (!number(s, "a scene and a task")) return std::nullopt;
            if (!number(t, "a task")) return std::nullopt;
            // Counted from 0; whether the content has the scene is known once its files are read.
            if (s < 0 || s >= kMaxScenes || t < 0 || t >= kTasksPerScene) {
                error = "--start-fight: the scene must be 0 to " + std::to_string(kMaxScenes - 1) +
                        " and the task 0 to " + std::to_string(kTasksPerScene - 1);
                return std::nullopt;
            }
            // Scene and task are set together or not at all. refuseStartFightOutside tests only
            // the scene, while applyOptions tests both before it starts a fight.
            o.startScene = s;
            o.startTask = t;
        } else if (a == "--today") {
            const char* v = value("a date YYYYMMDD");
            if (!v) return std::nullopt;
            if (!isCalendarDate(v)) {
                error = std::string("--today: not a date YYYYMMDD: ") + v;
                return std::nullopt;
            }
            o.today = v;
        } else if (a == "--lang") {
            const char* v = value("zh or en");
            if (!v) return std::nullopt;
            // Wrapped in std::string because == on two char pointers would compare addresses, not
            // letters.
            if (std::string(v) != "zh" && std::string(v) != "en") {
                error = std::string("--lang: not zh or en: ") + v;
                return std::nullopt;
            }
            o.language = v;
        } else if (a == "--log") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.logFile = v;
        } else if (a == "--control") {
            o.control = true;
        } else if (a == "--record") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.record = v;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a malformed option later on the line still makes
            // the whole parse fail.
            o.help = true;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return o;
}

namespace {
// The folder a file would be written into ("." for a bare name).
std::string folderOf(const std::string& file) {
    // "out/a.png" gives "out" and "a.png" gives ".". "/a.png" needs its own case: the part before
    // the slash is empty, and stat on an empty name fails, so the root folder would be taken for
    // missing.
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be
// examined, for whatever reason, counts as no folder.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

// The returns below use the comma operator: the message is assigned first, then false is the value
// returned. An empty string means the option was not given and its check is skipped, except for
// --data.
bool checkHostOptions(const HostOptions& o, std::string& error) {
    // --data "" would put the store in the working folder without anyone asking for it.
    if (o.dataGiven && o.data.empty()) return error = "--data: an empty folder name", false;
    if (!o.assets.empty() && !isFolder(o.assets))
        return error = "--assets: " + o.assets + " is not a folder", false;
    if (!o.logFile.empty()) {
        if (isFolder(o.logFile)) return error = "--log: " + o.logFile + " is a folder", false;
        // Really opens the file, as that settles whether writing is allowed. Without O_TRUNC an
        // earlier log keeps its contents, and O_NONBLOCK makes a FIFO without a reader fail
        // instead of hanging the start. A log that did not exist is left behind empty, even if a
        // later check fails.
        const int fd =
            ::open(o.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) return error = "--log: cannot write " + o.logFile + ": " + std::strerror(errno), false;
        ::close(fd);
    }
    if (!o.input.empty()) {
        // Looks only at existence and type; the contents are read and judged by InputScript::load.
        struct stat st {};
        if (::stat(o.input.c_str(), &st) != 0)
            return error = "--input: cannot read " + o.input + ": " + std::strerror(errno), false;
        if (S_ISDIR(st.st_mode)) return error = "--input: " + o.input + " is a folder, not a file", false;
        if (!S_ISREG(st.st_mode)) return error = "--input: " + o.input + " is not a regular file", false;
    }
    // Holds pointers to the option strings themselves, so the loop can recognise the --record
    // entry by its address even when two options name the same path.
    const std::pair<const char*, const std::string*> written[] = {
        {"--dump-state", &o.dumpState}, {"--screenshot", &o.screenshot}, {"--record", &o.record}};
    for (const auto& [flag, file] : written) {
        if (file->empty()) continue;
        if (isFolder(*file)) return error = std::string(flag) + ": " + *file + " is a folder", false;
        // The session is written as the game runs: a FIFO or a device would block the first frame
        // (or take the session somewhere else); an existing file must be a plain one.
        struct stat st {};
        // A failing stat is fine here: the file usually does not exist yet and its folder is
        // checked next.
        if (file == &o.record && ::stat(file->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return error = std::string(flag) + ": " + *file + " is not a regular file", false;
        // Only the parent folder is looked at. It is not created, and the file itself is not
        // opened.
        if (!isFolder(folderOf(*file)))
            return error = std::string(flag) + ": the folder " + folderOf(*file) + " does not exist", false;
    }
    return true;
}
