/*
 * Builds the panel a tab shows when it has no screen of its own. create() passes the tab number to
 * init(), which stores it, puts a card with the text from titleOf() and a fixed note on a
 * screen-sized panel, and then slides the result in. The root panel is set before the slide
 * starts.
 */
#include "hub/EmptySubLayer.h"

#include "director/Director.h"
#include "ui/Layout.h"
#include "ui/Text.h"

EmptySubLayer* EmptySubLayer::create(int tab) {
    auto* layer = new EmptySubLayer();
    layer->init(tab);
    layer->autorelease();
    return layer;
}

std::string EmptySubLayer::titleOf(int tab) {
    static const char* const kTitles[] = {"战斗", "主角", "技能", "武器", "车库", "商店"};
    // The range test comes first, so a bad index never reaches the array.
    return tab >= 0 && tab < 6 ? kTitles[tab] : "";
}

bool EmptySubLayer::init(int tab) {
    tab_ = tab;
    setName("EmptySubLayer");
    const qv::Size vs = qv::Director::getInstance()->getVisibleSize();

    auto* panel = qv::ui::Layout::create();
    panel->setName("PanelRoot");
    panel->setContentSize(vs);
    addChild(panel);
    setRootPanel(panel);

    // A dark card below the tab row, so the title reads on any background.
    auto* card = qv::ui::Layout::create();
    card->setName("Panel_Card");
    card->setContentSize(qv::Size(460, 180));
    // 230 is half the card's width, which centres it across the screen. At 800 x 480 its corner
    // lands at (170, 110), so the card's middle sits 40 below the screen's.
    card->setPosition(qv::Vec2(vs.width / 2 - 230, vs.height / 2 - 130));
    card->setBackGroundColorType(qv::ui::Layout::BackGroundColorType::SOLID);
    card->setBackGroundColor(qv::Color3B(20, 26, 44));
    card->setBackGroundColorOpacity(220);
    panel->addChild(card);

    auto* title = qv::ui::Text::create(titleOf(tab), "Arial", 40);
    title->setName("Label_Title");
    title->setTextColor(qv::Color4B(255, 224, 128, 255));
    title->setPosition(qv::Vec2(230, 115));
    card->addChild(title);

    auto* note = qv::ui::Text::create("敬请期待", "Arial", 24);
    note->setName("Label_Note");
    note->setTextColor(qv::Color4B(200, 210, 230, 255));
    note->setPosition(qv::Vec2(230, 55));
    card->addChild(note);

    slideIn();
    return true;
}
