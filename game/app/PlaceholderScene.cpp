#include "app/PlaceholderScene.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "ui/Layout.h"
#include "ui/Text.h"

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

    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [](int key, qv::Event* e) {
        if (key != qv::KeyCode::BACK) return;
        e->stopPropagation();
        qv::Director::getInstance()->end();
    };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
