/*
 * Holds at most one exclusive flock for the process, with its open descriptor and folder name in
 * two file-level variables. Taking a lock first drops one on another folder, then creates the
 * folders, opens and checks the lock file, and records the result only once flock succeeds, so a
 * failed attempt leaves no lock held. The read-only test neither reads nor changes this state.
 */
#include "storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {
namespace {

int g_fd = -1;
std::string g_dir;

bool makeFolders(const std::string& dir, std::string& error) {
    // For "a/b" this makes "a", then "a/b": the loop runs one past the last character to include
    // the final folder.
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        const std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the data folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir also reports EEXIST for a plain file, so the kind is checked here.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the data folder " + dir + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

bool DataFolderLock::acquire(const std::string& dir, std::string& error) {
    if (g_fd >= 0 && g_dir == dir) return true;
    release();
    if (dir.empty()) {
        error = "no data folder given";
        return false;
    }
    if (!makeFolders(dir, error)) return false;
    const std::string path = dir + "/" + fileName();
    // No following a planted link, no blocking on a planted FIFO.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the lock file " + path + " is not a regular file";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            error = "the data folder " + dir + " is in use by another copy of the game; close it first";
        else
            error = "cannot lock the data folder " + dir + ": " + std::strerror(e);
        return false;
    }
    g_fd = fd;
    g_dir = dir;
    return true;
}

bool DataFolderLock::isReadOnly(const std::string& dir) {
    std::string d = dir.empty() ? "." : dir;
    struct stat st {};
    while (::stat(d.c_str(), &st) != 0) {
        const size_t slash = d.find_last_of('/');
        if (slash == std::string::npos) {
            d = ".";
            break;
        }
        // A missing "/x/y" tries "/x", then "/"; a relative name with no slash left ends at ".".
        d = slash == 0 ? "/" : d.substr(0, slash);
    }
    if (::stat(d.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::access(d.c_str(), W_OK) == 0) return false;
    return errno == EROFS || errno == EACCES || errno == EPERM;
}

void DataFolderLock::release() {
    if (g_fd < 0) return;
    ::close(g_fd);
    g_fd = -1;
    g_dir.clear();
}

}  // namespace qv
