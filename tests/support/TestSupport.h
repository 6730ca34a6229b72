// Shared helpers for the test programs: temporary folders and the built asset pack.
#pragma once
#include <string>

namespace testsupport {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file below the folder (creating sub-folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const;

private:
    std::string path_;
};

// The asset pack the build made.
std::string assetPack();

}  // namespace testsupport
