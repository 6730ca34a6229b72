/*
 * Keeps the one codec in a function-local static, built on first use, so install() works even
 * during static initialisation.
 */
#include "render/ImageCodec.h"

namespace qv {
namespace {
std::unique_ptr<ImageCodec>& slot() {
    static std::unique_ptr<ImageCodec> codec = std::make_unique<NullImageCodec>();
    return codec;
}
}  // namespace

ImageCodec& ImageCodec::get() { return *slot(); }

void ImageCodec::install(std::unique_ptr<ImageCodec> codec) {
    slot() = codec ? std::move(codec) : std::make_unique<NullImageCodec>();
}

}  // namespace qv
