// ArmatureDataManager: the store of skeletal-animation data, filled at loading time and read by
// every Armature::create. Data is registered under the armature's name (the "name" inside the
// file, else the file's stem). A missing or malformed file is logged once with its path and the
// reason and registers nothing: an armature of that name then builds empty, without movements.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "armature/ArmatureData.h"

namespace qv::armature {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Reads an animation file (asset-relative); the sprite sheets it names are added to the
    // sprite-frame cache. A file already read is not read again. True when the data is usable.
    bool addArmatureFileInfo(const std::string& configFile);
    // The three-file form: a sheet image and its frame list go to the sprite-frame cache first,
    // then the animation file is read as above.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFile);
    // Forgets the data the file registered (sprite frames stay in their cache).
    void removeArmatureFileInfo(const std::string& configFile);

    // Null when no data of that name is registered.
    const ArmatureData* getArmatureData(const std::string& name) const;
    // The same, shared: armatures keep their data alive even if it is removed from the store.
    std::shared_ptr<const ArmatureData> findArmatureData(const std::string& name) const;
    // Registers data directly (tests, generated content); replaces data of the same name.
    void addArmatureData(const ArmatureData& data);
    void removeArmatureData(const std::string& name);
    // Forgets everything, including remembered failures (tests, a fresh game in one process).
    void clear();

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>> byName_;
    std::map<std::string, std::string> nameOfFile_;  // config file -> registered name
    std::set<std::string> failedFiles_;              // logged once
};

}  // namespace qv::armature
