/*
 * Makes the rider, the skill caster and the shot batch with their starting values and callbacks,
 * and hands them back unattached. Animations the rider may lack are checked for null before a
 * callback is set.
 */
#include "fight/RiderSetup.h"

#include "fight/Hero.h"
#include "scene/SpriteBatchNode.h"

Hero* RiderSetup::makeRider(const qv::Size& visible, float roadWidth, float roadTop,
                            const Handlers& handlers) {
    auto* h = new Hero();
    // Autoreleased, so the caller has to add the rider to a node or retain it before the pool
    // drains.
    h->autorelease();
    if (h->riderAnimation) {
        h->riderAnimation->setMovementEventCallFunc(handlers.movement);
        h->riderAnimation->setFrameEventCallFunc(handlers.frame);
    }
    if (h->blastAnimation) h->blastAnimation->setMovementEventCallFunc(handlers.movement);
    if (handlers.skill3Movements && h->skill3Animation)
        h->skill3Animation->setMovementEventCallFunc(handlers.movement);
    if (h->gunAnimation) h->gunAnimation->setMovementEventCallFunc(handlers.movement);
    h->setPosition(0.282f * visible.width, 0.46f * visible.height);
    h->setVisibleSize(visible);
    h->roadWidth = roadWidth;
    h->roadTop = roadTop;
    return h;
}

qv::armature::Armature* RiderSetup::makeSkillCaster(qv::armature::MovementEventCallback onMovement) {
    qv::armature::Armature* caster = qv::armature::Armature::create("fadazhao");
    caster->setScale(1.38f);
    // A fixed point, unlike the rider's, which follows the visible size.
    caster->setPosition(400, 240);
    caster->getAnimation()->setSpeedScale(0.7f);
    caster->setVisible(false);
    caster->getAnimation()->setMovementEventCallFunc(std::move(onMovement));
    return caster;
}

qv::SpriteBatchNode* RiderSetup::makeShotBatch() {
    return qv::SpriteBatchNode::create("publish/ui/ani_bullet.pvr.ccz", 100);
}
