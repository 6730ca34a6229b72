/*
 * Loads skeletal-animation files and keeps the parsed data in memory under the armature's name. A
 * load goes from file text through parseArmatureData to the sprite-frame cache and then into
 * byName_, while nameOfFile_ remembers which name each file gave. A file that fails goes into
 * failedFiles_ instead, so later calls return false without reading or logging again until it is
 * removed or the store is cleared.
 */
#include "armature/ArmatureDataManager.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "scene/SpriteFrameCache.h"

namespace qv::armature {
namespace {
std::string stemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, so "armature/hero.v2.ExportJson" gives "hero".
    size_t dot = base.find('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager m;
    return &m;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFile) {
    if (nameOfFile_.count(configFile)) return true;
    if (failedFiles_.count(configFile)) return false;
    auto fail = [&](const std::string& reason) {
        failedFiles_.insert(configFile);
        log("ArmatureDataManager: cannot load \"%s\": %s", configFile.c_str(), reason.c_str());
        return false;
    };
    std::optional<std::string> src = FileUtils::readAsset(configFile);
    if (!src)
        return fail(FileUtils::fullPath(configFile).empty() ? "unsafe path" : "file missing or unreadable");
    auto data = std::make_shared<ArmatureData>();
    std::string error;
    if (!parseArmatureData(*src, stemOf(configFile), FileUtils::directoryOf(configFile), *data, error))
        return fail(error);
    // Reached only after a successful parse, so a malformed file adds no frames to the cache.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const SheetRef& s : data->sheets) {
        if (s.image.empty())
            frames->addSpriteFramesWithFile(s.plist);
        else
            frames->addSpriteFramesWithFile(s.plist, s.image);
    }
    // The name is read here, before the next line moves data away and leaves the pointer null.
    nameOfFile_[configFile] = data->name;
    byName_[data->name] = std::move(data);
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFile) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    return addArmatureFileInfo(configFile);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFile) {
    // Dropping the failure mark lets the next add try the file again, even when nothing was
    // registered.
    failedFiles_.erase(configFile);
    auto it = nameOfFile_.find(configFile);
    if (it == nameOfFile_.end()) return;
    byName_.erase(it->second);
    nameOfFile_.erase(it);
}

// The raw pointer lasts only while the store or another owner shares the data; findArmatureData
// gives a share to hold.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::findArmatureData(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void ArmatureDataManager::addArmatureData(const ArmatureData& data) {
    byName_[data.name] = std::make_shared<ArmatureData>(data);
}

void ArmatureDataManager::removeArmatureData(const std::string& name) { byName_.erase(name); }

void ArmatureDataManager::clear() {
    byName_.clear();
    nameOfFile_.clear();
    failedFiles_.clear();
}

}  // namespace qv::armature
