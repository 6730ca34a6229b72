/*
 * Supplies one reusable vertex buffer and textures that live only in memory.
 */
#include "render/Renderer.h"

namespace qv {

std::vector<Vertex>& drawScratch() {
    static std::vector<Vertex> vertices;
    return vertices;
}

TexturePtr NullRenderer::createTexture(int width, int height, const uint8_t* rgba, const std::string& name) {
    auto t = std::make_shared<Texture>();
    t->id = nextId_++;
    t->width = width;
    t->height = height;
    t->name = name;
    // size_t widens the product before it can overflow int; a 2 x 3 texture copies 24 bytes.
    if (rgba && width > 0 && height > 0) t->pixels.assign(rgba, rgba + (size_t)width * height * 4);
    return t;
}

}  // namespace qv
