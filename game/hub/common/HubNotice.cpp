#include "hub/common/HubNotice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "action/Actions.h"
#include "director/Director.h"
#include "config/GameTexts.h"
#include "screenkit/LabelNumberChange.h"
#include "scene/DrawNode.h"
#include "scene/Label.h"

namespace {

constexpr float kFade = 0.3f;
constexpr float kCorner = 10.0f;

qv::Color4B rgb(uint32_t c) { return qv::Color4B((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255); }

// A rounded box centred on the node's origin.
void drawBox(qv::DrawNode* d, float w, float h) {
    std::vector<qv::Vec2> v;
    const float x0 = -w / 2 + kCorner, x1 = w / 2 - kCorner, y0 = -h / 2 + kCorner, y1 = h / 2 - kCorner;
    const qv::Vec2 centres[4] = {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}};
    constexpr int kSteps = 6;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (float)(M_PI / 2 * (c + (float)i / kSteps));
            v.push_back(centres[c] + qv::Vec2(std::cos(a), std::sin(a)) * kCorner);
        }
    }
    d->drawPolygon(v.data(), (int)v.size(), qv::Color4F(0.06f, 0.08f, 0.14f, 0.92f), 1.5f,
                   qv::Color4F(1.0f, 0.85f, 0.45f, 0.9f));
}

}  // namespace

HubNotice* HubNotice::create(const std::string& text) {
    auto* n = new HubNotice();
    n->autorelease();
    n->text_ = text;
    qv::Label* line = n->addLine(text, 26, qv::Vec2(0, 0), 0xFFFFFF);
    // As wide as the text needs, so a short notice covers little of the screen under it.
    n->build(std::max(160.0f, line->getContentSize().width + 56), 60);
    n->begin();
    return n;
}

HubNotice* HubNotice::createGoldCount(const std::string& title, int from, int to) {
    auto* n = new HubNotice();
    n->autorelease();
    n->text_ = title;
    n->build(260, 100);
    n->addLine(title, 22, qv::Vec2(0, 22), 0xC8D2E6);
    n->addLine(gametext::get("GOLD"), 24, qv::Vec2(-62, -18), 0xFFE080);
    n->amount_ = n->addLine(std::to_string(from), 30, qv::Vec2(28, -18), 0xFFE060);
    n->seconds_ = kGoldSeconds;
    n->countFrom_ = from;
    n->countTo_ = to;
    n->begin();
    return n;
}

void HubNotice::build(float width, float height) {
    setTag(kTag);
    setName("HubNotice");
    setAnchorPoint(qv::Vec2(0.5f, 0.5f));
    auto* box = qv::DrawNode::create();
    drawBox(box, width, height);
    addChild(box, 0);
}

qv::Label* HubNotice::addLine(const std::string& text, float size, const qv::Vec2& at, uint32_t colour) {
    auto* l = qv::Label::createWithSystemFont(text, "Arial", size);
    l->setTextColor(rgb(colour));
    l->setPosition(at);
    addChild(l, 1);
    return l;
}

void HubNotice::holdWhile(std::function<bool()> busy) {
    if (!busy) return;
    busy_ = std::move(busy);
    started_ = false;
    stopAllActions();
    if (amount_) {
        amount_->stopAllActions();
        amount_->setString(std::to_string(countFrom_));
    }
    setVisible(false);
    scheduleUpdate();
}

void HubNotice::update(float) {
    if (started_ || (busy_ && busy_())) return;
    busy_ = nullptr;
    unscheduleUpdate();
    setVisible(true);
    begin();
}

void HubNotice::begin() {
    started_ = true;
    if (amount_) LabelNumberChange::countTo(amount_, kCountSeconds, countTo_);
    runAction(qv::Sequence::create(
        {qv::DelayTime::create(seconds_ - kFade), qv::FadeOut::create(kFade), qv::RemoveSelf::create()}));
}

HubNotice* HubNotice::showOn(qv::Node* parent, HubNotice* notice, int z) {
    if (!parent || !notice) return nullptr;
    if (HubNotice* old = shownOn(parent)) old->removeFromParent();
    const qv::Size v = qv::Director::getInstance()->getVisibleSize();
    notice->setPosition(parent->convertToNodeSpace(qv::Vec2(v.width / 2, v.height / 2)));
    parent->addChild(notice, z);
    return notice;
}

HubNotice* HubNotice::shownOn(const qv::Node* parent) {
    return parent ? dynamic_cast<HubNotice*>(parent->getChildByTag(kTag)) : nullptr;
}
