// FileSource: where asset files come from. FileUtils resolves an asset name under the asset root
// and asks the installed source for it; the default reads the file system (PosixFileSource). A
// host whose assets sit inside a package installs its own (the SDL host's reads through
// SDL_RWops, which reach an Android package's assets). A source only opens and reads files:
// listing folders is no part of it, so nothing that runs on a device walks the asset tree.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace qv {

class FileSource {
public:
    virtual ~FileSource() = default;
    // Whether the file at `path` (asset root and name joined) can be read; asked without
    // reading it, and without blocking on a FIFO.
    virtual bool exists(const std::string& path) = 0;
    // The whole file of at most `maxBytes`; nothing, with the reason in `error`, for a missing
    // or unreadable file, a folder, a FIFO, a device or a larger file.
    virtual std::optional<std::string> read(const std::string& path, size_t maxBytes, std::string& error) = 0;

    // The installed source (the file system when none is).
    static FileSource& get();
    // Replaces the source; null puts the file system back.
    static void install(std::unique_ptr<FileSource> source);
};

// Plain files through POSIX calls.
class PosixFileSource : public FileSource {
public:
    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path, size_t maxBytes, std::string& error) override;
};

}  // namespace qv
