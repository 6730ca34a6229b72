/*
 * Keeps the one font backend in a function-local static that is never left null, so get can return
 * a plain reference.
 */
#include "scene/FontBackend.h"

namespace qv {
namespace {
std::unique_ptr<FontBackend>& slot() {
    static std::unique_ptr<FontBackend> backend = std::make_unique<NullFontBackend>();
    return backend;
}
}  // namespace

FontBackend& FontBackend::get() { return *slot(); }

// The previous backend is destroyed here, so references obtained earlier from get must not be used
// afterwards.
void FontBackend::install(std::unique_ptr<FontBackend> backend) {
    slot() = backend ? std::move(backend) : std::make_unique<NullFontBackend>();
}

}  // namespace qv
