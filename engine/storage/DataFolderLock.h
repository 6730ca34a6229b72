// One writer per data folder: each copy of the game saves its whole in-memory store, so two
// copies on one folder would erase each other's progress. The lock is an flock on a file in the
// folder, held until the process ends (the kernel drops it on exit or crash, so nothing stale is
// left behind).
#pragma once
#include <string>

namespace qv {

class DataFolderLock {
public:
    // Creates the folder if needed and takes its lock. False with a reason for the player when
    // another process holds it or the folder cannot be used. Taking the lock of the folder this
    // process already holds succeeds; taking another folder's lock releases the first.
    static bool acquire(const std::string& dir, std::string& error);
    static void release();
    // True when the folder (or, while it does not exist yet, the nearest folder above it) is
    // there but cannot be written: a read-only medium or no write permission. Nothing can be kept
    // there, so there is nothing to guard with a lock either.
    static bool isReadOnly(const std::string& dir);
    static const char* fileName() { return "quorvex.lock"; }
};

}  // namespace qv
