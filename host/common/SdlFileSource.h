// The SDL host's asset source: files opened through SDL_RWops. On the desktop SDL reads the
// file system; on Android a relative name is read from the package's assets (and an absolute one
// from the file system), so the asset root there is "". A name that is a folder, a FIFO or a
// device on the file system is refused before it is opened, as the engine's own source does.
#pragma once
#include "base/FileSource.h"

class SdlFileSource : public qv::FileSource {
public:
    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path, size_t maxBytes, std::string& error) override;
};
