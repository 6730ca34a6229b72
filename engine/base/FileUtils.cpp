/*
 * Turns asset names into paths under one process-wide root and reads whole files under a size cap.
 * Asset calls go through fullPath first and only then to the installed FileSource, so a name it
 * refuses, returned as "", fails before a source is asked. readFile and readRegularFile skip both
 * the root and the source and open the path as given. The root is joined on at each call, so a
 * change applies from the next lookup.
 */
#include "base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/FileSource.h"
#include "base/Log.h"

namespace qv {
namespace {
// A function-local static, so the root exists by its first use even if that comes from another
// static's initializer.
std::string& root() {
    static std::string r = "assets";
    return r;
}
}  // namespace

void FileUtils::setAssetRoot(const std::string& dir) { root() = dir; }
const std::string& FileUtils::getAssetRoot() { return root(); }

// With the root "assets", "ui/a.png" gives "assets/ui/a.png", while "/a.png" and an empty name
// give "". An empty root returns the name as it stands, relative to the working directory.
std::string FileUtils::fullPath(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return "";
    // Refuse any ".." segment so content can never reach outside the asset root.
    size_t start = 0;
    // For "a/.." the first pass sees "a" (0 to 1) and the second ".." (2 to 4), which is refused.
    // A trailing slash leaves start equal to the size, which compare accepts as an empty segment.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole segments are compared, so names such as "a..b" or "..." still pass.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "";
        start = end + 1;
    }
    return root().empty() ? name : root() + "/" + name;
}

bool FileUtils::exists(const std::string& name) {
    std::string p = fullPath(name);
    if (p.empty()) return false;
    return FileSource::get().exists(p);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = readRegularFile(path, kMaxContentBytes, error);
    // A missing file is the callers' to report; a refused one is said here, with the reason.
    if (!text && error.find("No such file") == std::string::npos) log("%s: %s", path.c_str(), error.c_str());
    return text;
}

std::optional<std::string> FileUtils::readRegularFile(const std::string& path, size_t maxBytes,
                                                      std::string& error) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below, the error paths included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asked of the open descriptor, not the path, so the type and size belong to the very file
    // read below.
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode)    ? "is a folder, not a file"
                : S_ISFIFO(st.st_mode) ? "is a FIFO, not a regular file; refused"
                                       : "is a device or other special file, not a regular file; refused";
        return std::nullopt;
    }
    // A file of exactly maxBytes is accepted.
    if ((unsigned long long)st.st_size > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes; refused";
        return std::nullopt;
    }
    std::string out;
    out.reserve((size_t)st.st_size);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data arrived; the same read is tried again.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read; the cap still holds.
        if (out.size() + (size_t)n > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes; refused";
            return std::nullopt;
        }
        out.append(buf, (size_t)n);
    }
    return out;
}

std::optional<std::string> FileUtils::readAsset(const std::string& name, std::string& error) {
    const std::string p = fullPath(name);
    if (p.empty()) {
        error = "not a safe asset path";
        return std::nullopt;
    }
    return FileSource::get().read(p, kMaxContentBytes, error);
}

std::optional<std::string> FileUtils::readAsset(const std::string& name) {
    std::string error;
    std::optional<std::string> text = readAsset(name, error);
    // As readFile: a missing asset is the callers' to report, a refused one is said here.
    if (!text && !fullPath(name).empty() && error.find("No such file") == std::string::npos)
        log("%s: %s", fullPath(name).c_str(), error.c_str());
    return text;
}

std::string FileUtils::directoryOf(const std::string& name) {
    size_t s = name.rfind('/');
    return s == std::string::npos ? "" : name.substr(0, s);
}

// Adding no slash for an empty folder matters: "/a.png" would be refused by fullPath as absolute.
// directoryOf gives "" for a top-level name, so the two work together.
std::string FileUtils::join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir + "/" + name;
}

}  // namespace qv
