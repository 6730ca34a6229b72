// Linked as an object into every program that runs on this machine's libraries (the game, its
// tests and benchmarks, the art tool): installs the TrueType text, image and HTTP backends
// before main() runs. Headless runs get the same text measurements as windowed ones, so layouts
// are identical. The renderer and the audio backend are chosen by the host at start-up.
#include <memory>

#ifndef __ANDROID__
#include "net/curl/CurlTransport.h"
#endif
#include "render/sdl_image/SdlImageCodec.h"
#include "scene/ttf/TtfFontBackend.h"

namespace {
const bool installed = [] {
    qv::FontBackend::install(std::make_unique<qv::TtfFontBackend>());
    qv::ImageCodec::install(std::make_unique<qv::SdlImageCodec>());
#ifndef __ANDROID__
    qv::HttpTransport::install(std::make_unique<qv::CurlTransport>());
#endif
    // A device has no libcurl: the Android bridge installs its transport when it is loaded
    // (host/android/JniHttpTransport).
    return true;
}();
}  // namespace
