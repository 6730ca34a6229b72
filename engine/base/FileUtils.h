// File lookup under the asset root and whole-file reads. Paths from content are always resolved
// inside the asset root: absolute paths and ".." segments are refused. Assets are read through the
// installed FileSource (base/FileSource.h); the plain file-system helpers below never are.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qv {

class FileUtils {
public:
    static void setAssetRoot(const std::string& dir);
    static const std::string& getAssetRoot();
    // Full path of an asset-relative name, or "" when the name is unsafe (absolute, "..").
    static std::string fullPath(const std::string& name);
    static bool exists(const std::string& name);
    // Contents of an asset (at most kMaxContentBytes), or nothing when it is missing or
    // unreadable; a refusal other than a missing file is logged with its reason.
    static std::optional<std::string> readAsset(const std::string& name);
    // The same without the log line: the reason is in `error`.
    static std::optional<std::string> readAsset(const std::string& name, std::string& error);
    // Plain file-system helpers (no asset root). readFile reads regular files of at most
    // kMaxContentBytes; anything else reads as nothing, with the reason logged.
    static std::optional<std::string> readFile(const std::string& path);
    // A whole regular file of at most `maxBytes`. Nothing, with the reason in `error`, for a
    // missing file, a FIFO, a device, a folder or a larger file; never blocks on a FIFO.
    static std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes,
                                                      std::string& error);
    static constexpr size_t kMaxContentBytes = size_t(64) << 20;
    static std::string directoryOf(const std::string& name);
    // Joins an asset-relative folder with a relative name ("armature/x.json" + "a.png").
    static std::string join(const std::string& dir, const std::string& name);
};

}  // namespace qv
