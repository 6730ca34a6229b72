// Shared set-up of the fuzz targets: an empty asset root (loaders that follow references find
// nothing), a quiet log, and a way to drop the autoreleased objects of one input.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "render/Image.h"

namespace fuzzsupport {

inline void init() {
    static bool done = false;
    if (done) return;
    done = true;
    qv::setLogToStderr(false);
    char tmpl[] = "/tmp/quorvex-fuzz-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    qv::FileUtils::setAssetRoot(dir ? dir : "/nonexistent-quorvex-fuzz");
    qv::Director::getInstance();
}

// Writes a white w x h PNG under the asset root, so loaders that follow image references find one.
inline void writeAssetImage(const std::string& name, int w, int h) {
    std::vector<uint8_t> px((size_t)w * h * 4, 255);
    std::string path = qv::FileUtils::getAssetRoot() + "/" + name;
    std::string dir = path.substr(0, path.rfind('/'));
    mkdir(dir.c_str(), 0700);
    qv::writePng(path, w, h, px.data());
}

inline std::string text(const uint8_t* data, size_t size) { return std::string((const char*)data, size); }

// Frees what the input made (objects wait in the pool until drained).
inline void finish() { qv::AutoreleasePool::drain(); }

}  // namespace fuzzsupport
