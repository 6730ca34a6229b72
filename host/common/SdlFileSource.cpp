/*
 * Reads files through SDL_RWFromFile, which on Android also reaches the assets inside the package.
 * Both methods ask refusal() first, because opening a FIFO could block. exists() then merely tries
 * to open the file, while read() returns the complete contents or an error, never a part.
 */
#include "common/SdlFileSource.h"

#include <sys/stat.h>

#include <SDL.h>

namespace {

// Why the file-system entry at `path` cannot be read as a file; "" when it can, or when there is
// none (a packaged asset has no entry).
std::string refusal(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    return S_ISDIR(st.st_mode)    ? "is a folder, not a file"
           : S_ISFIFO(st.st_mode) ? "is a FIFO, not a regular file; refused"
                                  : "is a device or other special file, not a regular file; refused";
}

}  // namespace

bool SdlFileSource::exists(const std::string& path) {
    if (!refusal(path).empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> SdlFileSource::read(const std::string& path, size_t maxBytes, std::string& error) {
    if (std::string why = refusal(path); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        // Worded as the file system's own answer, which callers take for "missing".
        error = std::string("No such file or directory (") + SDL_GetError() + ")";
        return std::nullopt;
    }
    // Closes the handle on every return below, the failing ones included.
    struct Closer {
        SDL_RWops* rw;
        ~Closer() { SDL_RWclose(rw); }
    } closer{rw};
    const Sint64 size = SDL_RWsize(rw);
    // Tested before the cast below, which would turn -1 into a huge size and report the file as
    // too large.
    if (size < 0) {
        error = std::string("cannot tell its size: ") + SDL_GetError();
        return std::nullopt;
    }
    if ((unsigned long long)size > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes; refused";
        return std::nullopt;
    }
    std::string out((size_t)size, '\0');
    size_t got = 0;
    // SDL_RWread may deliver less than asked, so reading goes on until the buffer is full or a
    // call gives nothing. An empty file skips the loop and yields an empty string, not an error.
    while (got < out.size()) {
        const size_t n = SDL_RWread(rw, out.data() + got, 1, out.size() - got);
        if (n == 0) break;
        got += n;
    }
    if (got != out.size()) {
        error = std::string("read ") + std::to_string(got) + " of " + std::to_string(out.size()) +
                " bytes: " + SDL_GetError();
        return std::nullopt;
    }
    return out;
}
