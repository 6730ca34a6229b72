/*
 * Builds a panel with a title and the name of the awaited scene and, unless that scene is the
 * fight, a way into one. init picks the task from passedLevel once, and the touch and key handlers
 * both capture it by value, so they open the fight the hint names even if progress changes later.
 * The fight comes from SceneRouter, and Back ends the application in either case.
 */
#include "app/PlaceholderScene.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "app/SceneRouter.h"
#include "progress/ProgressData.h"

qv::Scene* PlaceholderScene::scene(const std::string& next, const std::string& title) {
    qv::Scene* s = qv::Scene::create();
    s->setName("PlaceholderScene");
    s->addChild(create(next, title));
    return s;
}

PlaceholderScene* PlaceholderScene::create(const std::string& next, const std::string& title) {
    auto* layer = new PlaceholderScene();
    layer->init(next, title);
    layer->autorelease();
    return layer;
}

bool PlaceholderScene::init(const std::string& next, const std::string& title) {
    next_ = next;
    setName("PlaceholderScene");
    qv::log("PlaceholderScene: %s is not built yet", next.c_str());
    const qv::Size vs = qv::Director::getInstance()->getVisibleSize();

    // Widgets, not bare labels, so the state dump lists what the screen says.
    auto* root = qv::ui::Layout::create();
    root->setName("Panel_Placeholder");
    root->setContentSize(vs);
    root->setBackGroundColorType(qv::ui::Layout::BackGroundColorType::SOLID);
    root->setBackGroundColor(qv::Color3B(24, 32, 48));
    addChild(root);

    auto* head = qv::ui::Text::create(title, "Arial", 36);
    head->setName("Label_Next");
    head->setPosition(qv::Vec2(vs.width / 2, vs.height / 2 + 30));
    root->addChild(head);

    auto* scene = qv::ui::Text::create(next + "（尚未完成）", "Arial", 22);
    scene->setName("Label_Scene");
    scene->setTextColor(qv::Color4B(200, 210, 230, 255));
    scene->setPosition(qv::Vec2(vs.width / 2, vs.height / 2 - 30));
    root->addChild(scene);

    // Until the hub exists the campaign is still playable from here: OK (or a touch) opens the
    // newest open task.
    const int task = passedLevel < 0 ? 0 : passedLevel > 35 ? 35 : passedLevel;
    // When the awaited scene is FightScene there is no hint, and neither a touch nor OK does
    // anything; Back still works.
    const bool offersFight = next != "FightScene";
    if (offersFight) {
        // Tasks count from 0 with six to a scene, while the player sees both parts counted from 1:
        // passedLevel 13 gives 13 / 6 = 2 and 13 % 6 = 1, shown as 3-2. The clamp to 0..35 keeps
        // the label between 1-1 and 6-6.
        auto* hint = qv::ui::Text::create("按 OK 键（或点击屏幕）开始战斗 " + std::to_string(task / 6 + 1) +
                                              "-" + std::to_string(task % 6 + 1) + "，返回键退出",
                                          "Arial", 20);
        hint->setName("Label_Hint");
        hint->setTextColor(qv::Color4B(255, 210, 90, 255));
        hint->setPosition(qv::Vec2(vs.width / 2, vs.height / 2 - 90));
        root->addChild(hint);
        root->setTouchEnabled(true);
        root->addTouchEventListener([task](qv::Ref*, qv::ui::TouchEventType type) {
            // One touch reports several phases; acting on ENDED alone replaces the scene once, on
            // release.
            if (type == qv::ui::TouchEventType::ENDED)
                qv::Director::getInstance()->replaceScene(SceneRouter::fightScene(task / 6, task % 6));
        });
    }

    auto* keys = qv::EventListenerKeyboard::create();
    // Propagation is stopped only for the keys acted on, so other keys stay available to other
    // listeners.
    keys->onKeyReleased = [offersFight, task](int key, qv::Event* e) {
        if (key == qv::KeyCode::BACK) {
            e->stopPropagation();
            qv::Director::getInstance()->end();
        } else if (offersFight && (key == qv::KeyCode::DPAD_CENTER || key == qv::KeyCode::ENTER)) {
            e->stopPropagation();
            qv::Director::getInstance()->replaceScene(SceneRouter::fightScene(task / 6, task % 6));
        }
    };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
