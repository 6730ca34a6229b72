#include "fight/TalkPortrait.h"

#include "armature/Armature.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"

namespace {
constexpr unsigned kSegments = 48;
constexpr float kRingWidth = 2.5f;
constexpr int kPlateBands = 12;
// The plate's colours, top to bottom, as on the rider's portrait.
const qv::Color4F kPlateTop(70 / 255.0f, 96 / 255.0f, 150 / 255.0f, 1);
const qv::Color4F kPlateBottom(20 / 255.0f, 28 / 255.0f, 50 / 255.0f, 1);
const qv::Color4F kRing(1, 1, 1, 0.85f);
// Room above the head, as a part of the figure's height.
constexpr float kHeadRoom = 0.04f;

qv::Color4F mix(const qv::Color4F& a, const qv::Color4F& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

TalkPortrait* TalkPortrait::create(float radius) {
    auto* p = new TalkPortrait();
    if (!p->init(radius)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool TalkPortrait::init(float radius) {
    radius_ = radius > kRingWidth ? radius : kRingWidth + 1;
    const float inner = radius_ - kRingWidth;

    qv::DrawNode* ring = qv::DrawNode::create();
    ring->drawSolidCircle(qv::Vec2(), radius_, kSegments, kRing);
    addChild(ring, 0);

    qv::DrawNode* stencil = qv::DrawNode::create();
    stencil->drawSolidCircle(qv::Vec2(), inner, kSegments, qv::Color4F(1, 1, 1, 1));
    clip_ = qv::ClippingNode::create(stencil);
    addChild(clip_, 1);

    // The plate shades from light at the top to dark at the bottom, in bands under the figure.
    qv::DrawNode* plate = qv::DrawNode::create();
    const float band = 2 * inner / kPlateBands;
    for (int i = 0; i < kPlateBands; ++i) {
        const float top = inner - band * (float)i;
        plate->drawSolidRect(qv::Vec2(-inner, top - band), qv::Vec2(inner, top),
                             mix(kPlateTop, kPlateBottom, ((float)i + 0.5f) / kPlateBands));
    }
    clip_->addChild(plate, 0);
    return true;
}

void TalkPortrait::showFigure(const std::string& figure) {
    if (armature_ && figure == figure_) return;
    if (armature_) {
        armature_->removeFromParent();
        armature_ = nullptr;
    }
    figure_ = figure;
    armature_ = qv::armature::Armature::create(figure);
    // The rest pose, not a movement: a portrait holds still. Figures face left (towards the
    // rider); mirrored, the speaker faces the text beside it.
    const float height = armature_->getContentSize().height;
    const float inner = radius_ - kRingWidth;
    const float scale = height > 0 ? 2 * inner / (kShownTop * height) : 1;
    armature_->setScale(-scale, scale);
    // The middle of the shown part (below the head room) sits on the disc's centre.
    const float middle = height * (1 + kHeadRoom - kShownTop / 2);
    armature_->setPosition(qv::Vec2(0, -middle * scale));
    clip_->addChild(armature_, 1);
}
