/*
 * Draws a panel's background in two layers, colour then image, and can confine the whole visit to
 * the panel's rectangle. With clipping on, visit first writes that rectangle to the stencil, then
 * runs the ordinary widget visit, then ends the clip. Both the stencil and the colour layer go
 * through fillRect.
 */
#include "ui/Layout.h"

#include "render/Renderer.h"

namespace qv::ui {
namespace {
// Transforms each corner separately, so a rotated or skewed panel still gets its true outline; the
// two triangles share the diagonal p0-p2.
void fillRect(const DrawState& s, const Size& size, const Color4B& c) {
    const Affine& t = s.transform;
    Vec2 p0 = t.apply({0, 0}), p1 = t.apply({size.width, 0}), p2 = t.apply({size.width, size.height}),
         p3 = t.apply({0, size.height});
    Vertex v[6] = {{p0.x, p0.y, 0, 1, c}, {p1.x, p1.y, 1, 1, c}, {p2.x, p2.y, 1, 0, c},
                   {p0.x, p0.y, 0, 1, c}, {p2.x, p2.y, 1, 0, c}, {p3.x, p3.y, 0, 0, c}};
    s.renderer->drawTriangles(nullptr, v, 6, BlendMode::Alpha);
}
}  // namespace

Layout* Layout::create() {
    auto* l = new Layout();
    l->autorelease();
    return l;
}

Layout::Layout() { anchor_ = Vec2(0, 0); }

void Layout::setBackGroundImage(const std::string& name, TextureResType type) { bgImage_.load(name, type); }

void Layout::visit(const DrawState& parent) {
    if (!visible_ || !clipping_ || !parent.renderer) {
        Widget::visit(parent);
        return;
    }
    // The panel's rectangle is the stencil; everything the panel draws is kept inside it.
    DrawState s = parent;
    // This state serves the stencil only; the widget visit below takes the parent's state, as in
    // the unclipped path.
    s.transform = parent.transform.concat(getNodeToParentTransform());
    parent.renderer->beginStencil(ClipSpec{});
    fillRect(s, size_, Color4B(255, 255, 255, 255));
    parent.renderer->endStencil();
    Widget::visit(parent);
    parent.renderer->endClip();
}

void Layout::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0) return;
    if (colorType_ == BackGroundColorType::SOLID) {
        // Multiplies the inherited tint into the background colour: 128 over 200 gives 128 * 200 /
        // 255 = 100, and 255 leaves it unchanged.
        Color3B c((uint8_t)(s.color.r * bgColor_.r / 255), (uint8_t)(s.color.g * bgColor_.g / 255),
                  (uint8_t)(s.color.b * bgColor_.b / 255));
        fillRect(s, size_, Color4B(c, (uint8_t)(s.opacity * bgOpacity_ / 255)));
    }
    bgImage_.draw(s, size_);
}

}  // namespace qv::ui
