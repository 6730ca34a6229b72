/*
 * Gives callers one current FileSource: the installed one, or a static PosixFileSource while none
 * is set. Installing null brings the latter back. Installing destroys the previous source, so a
 * reference from get must not be kept across it.
 */
#include "base/FileSource.h"

#include <unistd.h>

#include "base/FileUtils.h"

namespace qv {
namespace {
std::unique_ptr<FileSource>& installed() {
    static std::unique_ptr<FileSource> s;
    return s;
}
}  // namespace

FileSource& FileSource::get() {
    static PosixFileSource posix;
    return installed() ? *installed() : posix;
}

void FileSource::install(std::unique_ptr<FileSource> source) { installed() = std::move(source); }

bool PosixFileSource::exists(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

std::optional<std::string> PosixFileSource::read(const std::string& path, size_t maxBytes,
                                                 std::string& error) {
    return FileUtils::readRegularFile(path, maxBytes, error);
}

}  // namespace qv
