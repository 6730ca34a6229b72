#include "storage/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"

namespace qv {
namespace {

using json = nlohmann::json;

const char* const kFileName = "prefs.json";

struct Store {
    std::mutex mutex;
    std::string dir;
    json values = json::object();
    // True when prefs.json on disk is known good (loaded or written by us); only then may it become
    // the backup, so a damaged file can never push the good backup out.
    bool mainTrusted = false;
    bool warnedNoDir = false;
    // Open batches (nesting counts) and whether a change waits for the outermost commit.
    int batchDepth = 0;
    bool batchDirty = false;
    UserDefault::FaultHook faultHook = nullptr;
    // Keys whose changes set changeFlag to 1 in the same write (see setChangeFlag).
    std::function<bool(const std::string&)> watched;
    std::string changeFlag;
    // The text of prefs.json as this process last wrote it: a save that would write it again is
    // skipped.
    std::string written;
    // Consecutive failed saves, and whether the player has been told about them.
    int failedSaves = 0;
    bool failureShown = false;
    std::function<void(const std::string&)> failureHandler;
    // The data folder cannot be written at all (read-only): saves are known to fail before trying.
    bool readOnly = false;
};

Store& store() {
    static Store s;
    return s;
}

std::string mainPath(const Store& s) { return s.dir + "/" + kFileName; }
std::string backupPath(const Store& s) { return mainPath(s) + ".bak"; }
std::string tempPath(const Store& s) { return mainPath(s) + ".tmp"; }

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string errnoText() { return std::strerror(errno); }

// Creates every missing folder of `dir` (owner-only, preferences are private).
bool makeDirectories(const std::string& dir) {
    std::string partial;
    size_t pos = 0;
    while (pos <= dir.size()) {
        size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        partial = dir.substr(0, next);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            log("UserDefault: cannot create folder %s: %s", partial.c_str(), errnoText().c_str());
            return false;
        }
        pos = next + 1;
    }
    return true;
}

enum class LoadStatus { Missing, Unusable, Ok };

// The store is a few kilobytes; a file far larger is not ours.
constexpr size_t kMaxFileBytes = size_t(4) << 20;

// Skips one JSON string starting at text[i] == '"'; the index after it, or npos.
size_t skipString(const std::string& text, size_t i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Skips one JSON value (any kind) starting at text[i]; the index after it, or npos.
size_t skipValue(const std::string& text, size_t i) {
    if (i >= text.size()) return std::string::npos;
    if (text[i] == '"') return skipString(text, i);
    int depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = skipString(text, i);
            if (i == std::string::npos) return i;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return i;
            if (--depth == 0) return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return depth == 0 ? i : std::string::npos;
}

size_t skipSpace(const std::string& text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
}

// When the whole object does not parse, reads it member by member so that one unreadable value
// (a number out of range, say) drops that key only. False when the object itself is broken
// (truncated, not an object), which leaves the file unusable.
bool parseMemberByMember(const std::string& text, json& out, const std::string& path) {
    size_t i = skipSpace(text, 0);
    if (i >= text.size() || text[i] != '{') return false;
    out = json::object();
    i = skipSpace(text, i + 1);
    if (i < text.size() && text[i] == '}') return skipSpace(text, i + 1) == text.size();
    for (;;) {
        if (i >= text.size() || text[i] != '"') return false;
        const size_t keyEnd = skipString(text, i);
        if (keyEnd == std::string::npos) return false;
        const json key = json::parse(text.substr(i, keyEnd - i), nullptr, false);
        if (!key.is_string()) return false;
        i = skipSpace(text, keyEnd);
        if (i >= text.size() || text[i] != ':') return false;
        i = skipSpace(text, i + 1);
        const size_t valueEnd = skipValue(text, i);
        if (valueEnd == std::string::npos || valueEnd == i) return false;
        const json value = json::parse(text.substr(i, valueEnd - i), nullptr, false);
        if (value.is_discarded()) {
            log("UserDefault: %s: key \"%s\" holds an unreadable value; dropped", path.c_str(),
                key.get<std::string>().c_str());
        } else {
            out[key.get<std::string>()] = value;
        }
        i = skipSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',') {
            i = skipSpace(text, i + 1);
            continue;
        }
        if (i < text.size() && text[i] == '}') return skipSpace(text, i + 1) == text.size();
        return false;
    }
}

// Reads one candidate file into `out`; integers and texts are kept, anything else is dropped.
LoadStatus loadFile(const std::string& path, json& out, std::string& reason) {
    if (!pathExists(path)) return LoadStatus::Missing;
    std::string error;
    std::optional<std::string> text = FileUtils::readRegularFile(path, kMaxFileBytes, error);
    if (!text) {
        reason = error.empty() ? "unreadable" : error;
        return LoadStatus::Unusable;
    }
    if (text->empty()) {
        reason = "empty";
        return LoadStatus::Unusable;
    }
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded() && !parseMemberByMember(*text, parsed, path)) {
        reason = "truncated or not JSON";
        return LoadStatus::Unusable;
    }
    if (!parsed.is_object()) {
        reason = "not a JSON object";
        return LoadStatus::Unusable;
    }
    out = json::object();
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const json& v = it.value();
        if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else if (v.is_number_unsigned()) {
            unsigned long long u = v.get<unsigned long long>();
            out[it.key()] = u > (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)u;
        } else if (v.is_number_integer()) {
            out[it.key()] = v.get<long long>();
        } else if (v.is_boolean()) {
            out[it.key()] = v.get<bool>() ? 1 : 0;
        } else if (v.is_number_float()) {
            out[it.key()] = Value(v.get<double>()).asInt64();
        } else {
            log("UserDefault: %s: key \"%s\" holds neither an integer nor a text; dropped", path.c_str(),
                it.key().c_str());
        }
    }
    return LoadStatus::Ok;
}

// Renames an unusable file to a fresh name beside it, never replacing an earlier one.
void moveAside(const std::string& path) {
    for (int n = 0; n < 1000; ++n) {
        std::string target = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        if (pathExists(target)) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            log("UserDefault: kept the unusable file as %s", target.c_str());
        } else {
            log("UserDefault: cannot move %s aside: %s", path.c_str(), errnoText().c_str());
        }
        return;
    }
    log("UserDefault: too many kept unusable files beside %s; left in place", path.c_str());
}

void loadLocked(Store& s) {
    s.values = json::object();
    s.mainTrusted = false;
    s.written.clear();
    if (s.dir.empty()) return;
    std::string reason;
    json loaded;
    const std::string mainFile = mainPath(s);
    const std::string backupFile = backupPath(s);
    LoadStatus mainStatus = loadFile(mainFile, loaded, reason);
    if (mainStatus == LoadStatus::Ok) {
        s.values = std::move(loaded);
        s.mainTrusted = true;
        return;
    }
    if (mainStatus == LoadStatus::Unusable) {
        log("UserDefault: %s is unusable (%s)", mainFile.c_str(), reason.c_str());
        moveAside(mainFile);
    }
    std::string backupReason;
    LoadStatus backupStatus = loadFile(backupFile, loaded, backupReason);
    if (backupStatus == LoadStatus::Ok) {
        log("UserDefault: %s %s; restored the preferences from %s", mainFile.c_str(),
            mainStatus == LoadStatus::Missing ? "is missing" : "was unusable", backupFile.c_str());
        s.values = std::move(loaded);
        return;
    }
    if (mainStatus == LoadStatus::Missing && backupStatus == LoadStatus::Missing) return;  // first start
    if (backupStatus == LoadStatus::Unusable) {
        log("UserDefault: %s is unusable (%s)", backupFile.c_str(), backupReason.c_str());
        moveAside(backupFile);
    }
    log("UserDefault: no usable preferences in %s; starting from defaults", s.dir.c_str());
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

void step(const Store& s, const char* name) {
    if (s.faultHook) s.faultHook(name);
}

void syncDirectory(const Store& s, const std::string& dir) {
    step(s, "folder-sync");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whatever is left at the temporary name by a crash or by someone else: a file or a link is
// removed (a link only, never what it points to); a folder is moved aside, untouched.
void clearLeftoverTemp(const std::string& tmp) {
    struct stat st;
    if (::lstat(tmp.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        log("UserDefault: a folder sits at %s", tmp.c_str());
        moveAside(tmp);
        return;
    }
    if (!S_ISREG(st.st_mode)) log("UserDefault: removed the link or special file at %s", tmp.c_str());
    ::unlink(tmp.c_str());
}

// Saves that keep failing are told to the player once (through the handler the game installs),
// not only logged; a save that works again re-arms the notice.
constexpr int kFailuresBeforeNotice = 2;
void saveFailed(Store& s) {
    ++s.failedSaves;
    if (s.failedSaves < kFailuresBeforeNotice || s.failureShown || !s.failureHandler) return;
    s.failureShown = true;
    s.failureHandler(s.dir);  // runs under the store's lock: it only shows a message
}

// A save that cannot work however often it is tried is told at once.
void saveRefused(Store& s) {
    s.failedSaves = std::max(s.failedSaves, kFailuresBeforeNotice - 1);
    saveFailed(s);
}

// Writes the whole store so that a crash at any instant leaves the old or the new state on disk.
void saveLocked(Store& s) {
    if (s.batchDepth > 0) {
        s.batchDirty = true;  // written once by the outermost commit
        return;
    }
    if (s.dir.empty()) {
        if (!s.warnedNoDir) log("UserDefault: no data folder set; preferences are kept in memory only");
        s.warnedNoDir = true;
        return;
    }
    // Texts that are not valid UTF-8 are written with replacement characters instead of failing.
    const std::string text = s.values.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.mainTrusted && text == s.written) return;  // already on disk as it is
    if (s.readOnly) {
        saveFailed(s);  // said once, when the folder was found read-only
        return;
    }
    if (text.size() > kMaxFileBytes) {
        // The reader would refuse such a file and fall back to the backup: the good file stays.
        log("UserDefault: the preferences would take %zu bytes, more than the %zu the store reads back; "
            "not saved, %s kept",
            text.size(), kMaxFileBytes, mainPath(s).c_str());
        saveRefused(s);
        return;
    }
    const std::string tmp = tempPath(s);
    const std::string mainFile = mainPath(s);
    const std::string backupFile = backupPath(s);

    clearLeftoverTemp(tmp);
    step(s, "open");
    // A fresh file of our own: never through a link, never into something left in its place.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        log("UserDefault: cannot write %s: %s", tmp.c_str(), errnoText().c_str());
        saveFailed(s);
        return;
    }
    ::fchmod(fd, 0600);  // the umask may have taken bits away; never more than owner read/write
    step(s, "write");
    bool ok = writeAll(fd, text);
    if (ok) {
        step(s, "fsync");
        ok = ::fsync(fd) == 0;
    }
    if (!ok) log("UserDefault: cannot write %s: %s", tmp.c_str(), errnoText().c_str());
    step(s, "close");
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        saveFailed(s);
        return;
    }

    if (s.mainTrusted && pathExists(mainFile)) {
        // A second name for the current file becomes the backup, so prefs.json itself never goes
        // missing; where hard links are not supported the file is renamed instead.
        step(s, "backup-unlink");
        ::unlink(backupFile.c_str());
        step(s, "backup-link");
        if (::link(mainFile.c_str(), backupFile.c_str()) != 0 &&
            ::rename(mainFile.c_str(), backupFile.c_str()) != 0) {
            log("UserDefault: cannot keep the backup %s: %s", backupFile.c_str(), errnoText().c_str());
        }
    }
    step(s, "rename");
    if (::rename(tmp.c_str(), mainFile.c_str()) != 0) {
        log("UserDefault: cannot replace %s: %s", mainFile.c_str(), errnoText().c_str());
        ::unlink(tmp.c_str());
        saveFailed(s);
        return;
    }
    s.mainTrusted = true;
    s.written = text;
    s.failedSaves = 0;
    s.failureShown = false;
    syncDirectory(s, s.dir);
}

// Sets the change flag when a watched key changed.
void markChange(Store& s, const std::string& key) {
    if (!s.watched || s.changeFlag.empty() || key == s.changeFlag || !s.watched(key)) return;
    s.values[s.changeFlag] = 1;
}

// Puts a value in memory; false when the key already held exactly it (nothing to write).
bool storeValue(Store& s, const std::string& key, json value) {
    const auto it = s.values.find(key);
    if (it != s.values.end() && it->type() == value.type() && *it == value) return false;
    s.values[key] = std::move(value);
    markChange(s, key);
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

void UserDefault::setDataDirectory(const std::string& dir) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    s.dir = d;
    s.warnedNoDir = false;
    s.batchDepth = 0;
    s.batchDirty = false;
    s.readOnly = false;
    if (!d.empty() && !makeDirectories(d)) {
        // Without a folder nothing can be kept; play on with an in-memory store.
        s.dir.clear();
    }
    if (!s.dir.empty() && ::access(s.dir.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES)) {
        log("UserDefault: %s cannot be written; preferences are read from it and kept in memory",
            s.dir.c_str());
        s.readOnly = true;
    }
    loadLocked(s);
}

const std::string& UserDefault::getDataDirectory() { return store().dir; }

void UserDefault::reload() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    loadLocked(s);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (it->is_string()) return Value(it->get<std::string>()).asInt();
    if (it->is_number_integer()) return Value(it->get<long long>()).asInt();
    return defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (storeValue(s, key, value)) saveLocked(s);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (storeValue(s, key, value)) saveLocked(s);
}

bool UserDefault::hasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.values.contains(key);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.values.erase(key) == 0) return;  // nothing changed, nothing to write
    markChange(s, key);
    saveLocked(s);
}

void UserDefault::flush() {}

void UserDefault::beginBatch() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.batchDepth;
}

void UserDefault::commitBatch() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.batchDepth == 0) {
        log("UserDefault: commitBatch without beginBatch ignored");
        return;
    }
    if (--s.batchDepth > 0 || !s.batchDirty) return;
    s.batchDirty = false;
    saveLocked(s);
}

bool UserDefault::inBatch() const {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.batchDepth > 0;
}

void UserDefault::setSaveFailureHandler(std::function<void(const std::string& dir)> handler) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failureHandler = std::move(handler);
    // A folder that cannot be written is told at once, not after the first lost save.
    if (s.readOnly && !s.failureShown && s.failureHandler) {
        s.failureShown = true;
        s.failureHandler(s.dir);
    }
}

void UserDefault::setChangeFlag(std::function<bool(const std::string& key)> watched,
                                const std::string& flagKey) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.watched = std::move(watched);
    s.changeFlag = flagKey;
}

void UserDefault::setFaultHook(FaultHook hook) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.faultHook = hook;
}

}  // namespace qv
