// The key-value preference store: integers and texts kept in <data>/prefs.json.
// Every change is written through at once, crash-safe (temporary file, fsync, rename, folder
// sync) with the previous good file kept as prefs.json.bak.
#pragma once
#include <functional>
#include <string>

namespace qv {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Folder that holds prefs.json; loads the store from it (falling back to the backup).
    // Called by the host before the game starts; tests call it with a fresh folder.
    static void setDataDirectory(const std::string& dir);
    static const std::string& getDataDirectory();
    // Reads the store again from the data folder, dropping what is in memory (tests, after another
    // process wrote the file).
    static void reload();

    // Setting a value a key already holds, or deleting a key that is not there, writes nothing.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Writes are immediate outside a batch; flush exists for callers that expect the call.
    void flush();

    // A batch turns many changes into one write (one temporary file, one rename), so a crash
    // leaves all of them or none. Batches nest: only the outermost commit writes. Reads inside a
    // batch see the batch's values.
    void beginBatch();
    void commitBatch();
    bool inBatch() const;

    // Called once when saves keep failing (the data folder full or read-only, say), with the data
    // folder; again only after a save has worked. It must not call back into the store.
    static void setSaveFailureHandler(std::function<void(const std::string& dir)> handler);

    // Keeps a record that a group of keys changed: whenever a key for which `watched` is true gets
    // a different value or is deleted, `flagKey` is set to 1 in the same write. Setting flagKey
    // afterwards (in the same batch, say) overrides it. An empty flagKey turns this off.
    static void setChangeFlag(std::function<bool(const std::string& key)> watched,
                              const std::string& flagKey);

    // A save that would make a file larger than the store reads back is refused (the file on disk
    // stays, the values stay in memory) and told to the save-failure handler at once.

    // Test seam: called with the name of each file-system step of a save just before it runs
    // ("open", "write", "fsync", "close", "backup-unlink", "backup-link", "rename", "folder-sync").
    using FaultHook = void (*)(const char* step);
    static void setFaultHook(FaultHook hook);
};

// Holds a batch open for the length of a scope, so an early return still commits.
class UserDefaultBatch {
public:
    UserDefaultBatch() { UserDefault::getInstance()->beginBatch(); }
    ~UserDefaultBatch() { UserDefault::getInstance()->commitBatch(); }
    UserDefaultBatch(const UserDefaultBatch&) = delete;
    UserDefaultBatch& operator=(const UserDefaultBatch&) = delete;
};

}  // namespace qv
