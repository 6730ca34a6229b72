/*
 * Builds window-sized root and container nodes, and draws a container filled with one colour. The
 * constructors read their size from the Director once, so a later change of window size does not
 * reach existing nodes by itself. A filled layer keeps its colour and alpha as node colour and
 * opacity, so draw() gets them already combined with the ancestors' values.
 */
#include "scene/Scene.h"

#include "director/Director.h"
#include "render/Renderer.h"

namespace qv {

Scene* Scene::create() {
    auto* s = new Scene();
    s->autorelease();
    return s;
}

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    size_ = Director::getInstance()->getWinSize();
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->autorelease();
    return l;
}

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    size_ = Director::getInstance()->getWinSize();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    l->autorelease();
    l->setColor(Color3B(color.r, color.g, color.b));
    l->setOpacity(color.a);
    // Replaces the window size set by the Layer constructor.
    l->setContentSize(Size(width, height));
    return l;
}

void LayerColor::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0) return;
    const Affine& t = s.transform;
    Color4B c(s.color, s.opacity);
    Vec2 p0 = t.apply({0, 0}), p1 = t.apply({size_.width, 0}), p2 = t.apply({size_.width, size_.height}),
         p3 = t.apply({0, size_.height});
    // Two triangles sharing the p0-p2 diagonal, untextured because the texture passed is null.
    Vertex v[6] = {{p0.x, p0.y, 0, 1, c}, {p1.x, p1.y, 1, 1, c}, {p2.x, p2.y, 1, 0, c},
                   {p0.x, p0.y, 0, 1, c}, {p2.x, p2.y, 1, 0, c}, {p3.x, p3.y, 0, 0, c}};
    s.renderer->drawTriangles(nullptr, v, 6, BlendMode::Alpha);
}

}  // namespace qv
