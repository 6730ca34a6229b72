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

// The campaign's shape of the asset pack ("setting/task.xml"), for tests that play with progress
// or panels without reading the settings: the tables sized for its scenes, every record empty.
void useShippedCampaignShape();

// A copy of the asset pack whose campaign has a seventh scene: scene 6's tasks, talks and road
// maps again as scene 7, its bonus 7777 gold and no experience (kSeventhBonusGold). Made once a
// process under the temp folder, removed when the process ends.
std::string sevenSceneAssets();
inline constexpr int kSeventhBonusGold = 7777;

}  // namespace testsupport
