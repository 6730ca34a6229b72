// SdlImageCodec: the image codec on SDL_image. Works without a window or a video device.
#pragma once
#include "render/ImageCodec.h"

namespace qv {

class SdlImageCodec : public ImageCodec {
public:
    bool decode(const void* data, size_t size, Image& out, std::string& error) override;
    bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) override;
};

}  // namespace qv
