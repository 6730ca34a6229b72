/*
 * Fills an Image from encoded bytes and writes pixels out as PNG, leaving the format work to the
 * installed ImageCodec. File and asset loads fetch their bytes, then share loadMemory for
 * decoding. A failed load leaves the image empty and the reason in error_.
 */
#include "render/Image.h"

#include <cstring>

#include "base/FileUtils.h"
#include "render/ImageCodec.h"

namespace qv {

bool Image::loadMemory(const void* data, size_t size, const std::string& origin) {
    width = height = 0;
    pixels.clear();
    error_.clear();
    if (!data || size == 0) {
        error_ = "empty file " + origin;
        return false;
    }
    std::string why;
    if (!ImageCodec::get().decode(data, size, *this, why)) {
        // A failed decode may leave partial results, so size and pixels are reset together.
        width = height = 0;
        pixels.clear();
        error_ = "cannot decode " + origin + ": " + why;
        return false;
    }
    return true;
}

bool Image::loadFile(const std::string& path) {
    auto bytes = FileUtils::readFile(path);
    if (!bytes) {
        width = height = 0;
        pixels.clear();
        error_ = "missing file " + path;
        return false;
    }
    return loadMemory(bytes->data(), bytes->size(), path);
}

bool Image::loadAsset(const std::string& assetName) {
    std::string path = FileUtils::fullPath(assetName);
    // An empty path means the name was refused; stopping here keeps that apart from a missing
    // file.
    if (path.empty()) {
        width = height = 0;
        pixels.clear();
        error_ = "refused asset name " + assetName;
        return false;
    }
    auto bytes = FileUtils::readAsset(assetName);
    if (!bytes) {
        width = height = 0;
        pixels.clear();
        error_ = "missing file " + path;
        return false;
    }
    return loadMemory(bytes->data(), bytes->size(), path);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    return writePng(path, width, height, pixels.data());
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    // Callers can come here without an Image, so savePng's empty check is not enough.
    if (width <= 0 || height <= 0 || !rgba) return false;
    return ImageCodec::get().writePng(path, width, height, rgba);
}

}  // namespace qv
