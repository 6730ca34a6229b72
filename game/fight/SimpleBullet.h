// SimpleBullet: an enemy gun shot, one sprite. The creator sets its frame and moves it.
#pragma once
#include "fight/Bullet.h"
#include "scene/Sprite.h"

class SimpleBullet : public qv::Sprite {
public:
    // A new autoreleased shot without a frame (the creator sets it).
    static SimpleBullet* create(int damage, BulletType type);

    ~SimpleBullet() override;

    int getAttack() const { return (int)attackValue; }
    qv::Rect getRealRect() const;

    std::string getDescription() const override { return "SimpleBullet"; }

    BulletType bulletType = BT_NONE;
    float attackValue = 0;
    int dodgeable = 0;  // 1 for gun shots (types 1 and 5)
};
