// ImageCodec: turns encoded image files (PNG, JPG) into RGBA8 pixels and writes PNG files. The
// engine holds one codec; a program installs the real one at start-up (render/sdl_image), and
// until then the null twin decodes and writes nothing, saying why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qv {

struct Image;

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Decodes `size` bytes into `out` (RGBA8, top row first); false with the reason in `error`
    // (`out` is then left for the caller to clear).
    virtual bool decode(const void* data, size_t size, Image& out, std::string& error) = 0;
    // Writes RGBA8 rows (top first) as a PNG file.
    virtual bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) = 0;

    // The installed codec (the null twin when none is).
    static ImageCodec& get();
    // Replaces the codec; null puts the null twin back.
    static void install(std::unique_ptr<ImageCodec> codec);
};

class NullImageCodec : public ImageCodec {
public:
    bool decode(const void*, size_t, Image&, std::string& error) override {
        error = "no image decoder installed";
        return false;
    }
    bool writePng(const std::string&, int, int, const uint8_t*) override { return false; }
};

}  // namespace qv
