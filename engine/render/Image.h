// Image: PNG/JPG decoding to RGBA8 pixels (top row first) and PNG writing, for textures,
// screenshots and the placeholder-art generator. Works without a window or a video device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }

    // Decodes an asset-relative file; false (and an empty image) when missing or undecodable.
    bool loadAsset(const std::string& assetName);
    // Decodes a file at a plain file-system path.
    bool loadFile(const std::string& path);
    // Decodes encoded bytes in memory; `origin` names them in errors.
    bool loadMemory(const void* data, size_t size, const std::string& origin);
    // Writes the pixels as PNG at a plain file-system path.
    bool savePng(const std::string& path) const;
    // Last decoding / writing problem, for the caller's log line.
    const std::string& lastError() const { return error_; }

private:
    std::string error_;
};

// Writes RGBA8 rows (top first) as PNG; false when the size is empty or writing fails.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace qv
