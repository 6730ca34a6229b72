/*
 * Supplies the shared groundwork of the upgrade screens. loadScreen() has to succeed first,
 * because the widgets and the root panel that other methods use come from the layout it loads;
 * highlights are then added and from there on started or stopped as a group. After a purchase the
 * gold label counts towards the amount DataManager holds, so the purchase must be stored before
 * playSuccess() is called.
 */
#include "hub/upgrade/UpgradeScreen.h"

#include "action/Actions.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "screenkit/ButtonAni.h"
#include "hub/common/HubNotice.h"
#include "config/GameTexts.h"
#include "screenkit/LabelNumberChange.h"
#include "progress/DataManager.h"
#include "progress/NetworkHelper.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {
const char* const kSheet = "publish/ui/ui_upgrades.plist";
const char* const kMagic = "ui_caozuochenggong";
constexpr int kPulseTag = 0x5E1;
constexpr int kZNotice = 99;  // over the success animation
}  // namespace

// A missing layout gives false before any key listening starts. A missing "PanelRoot" or focus
// widget is tolerated.
bool UpgradeScreen::loadScreen(const char* file, int rootTag, const char* focusName) {
    visibleSize_ = qv::Director::getInstance()->getVisibleSize();
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    // Loaded ahead of the layout, and skipped when the sheet is already in the cache.
    if (!cache->isFrameLoaded(kSheet)) cache->addSpriteFramesWithFile(kSheet);
    qv::ui::Widget* top = loadLayout(file, rootTag);
    if (!top) return false;
    if (qv::ui::Widget* panel = findWidget("PanelRoot")) setRootPanel(panel);
    if (focusName) {
        if (qv::ui::Widget* mark = findWidget(focusName)) {
            mark->setVisible(false);
            setFocusMark(mark, qv::Size(15, 15));
        }
    }
    listenForKeys();
    return true;
}

// highlights_ holds bare pointers and the parent node keeps the objects alive, so a highlight
// removed from its parent must leave the list too, or hideAni() would call into a dead object.
ButtonAni* UpgradeScreen::addHighlight(int kind, const qv::Vec2& pos, int z, float scale) {
    qv::ui::Widget* panel = getRootPanel();
    ButtonAni* ani = ButtonAni::create(kind);
    ani->setPosition(pos);
    ani->setScale(scale);
    if (panel)
        panel->addChild(ani, z);
    else
        addChild(ani, z);
    highlights_.push_back(ani);
    return ani;
}

// The position is copied as it stands, in the coordinates of the widget's parent, so the highlight
// lands on the widget when that parent is the root panel.
ButtonAni* UpgradeScreen::addHighlightOn(int kind, qv::ui::Widget* on, int z) {
    if (!on) return nullptr;
    return addHighlight(kind, on->getPosition(), z);
}

void UpgradeScreen::hideAni(bool stop) {
    for (ButtonAni* a : highlights_) {
        if (stop)
            a->stop();
        else
            a->play();
    }
}

void UpgradeScreen::setText(qv::ui::Widget* label, const std::string& text) {
    if (auto* t = dynamic_cast<qv::ui::Text*>(label)) {
        t->setString(text);
    } else if (auto* b = dynamic_cast<qv::ui::TextBMFont*>(label)) {
        b->setString(text);
    }
}

std::string UpgradeScreen::textOf(const std::string& name) {
    qv::ui::Widget* w = getRootWidget() ? findWidget(name) : nullptr;
    if (auto* t = dynamic_cast<qv::ui::Text*>(w)) return t->getString();
    if (auto* b = dynamic_cast<qv::ui::TextBMFont*>(w)) return b->getString();
    return "";
}

void UpgradeScreen::playSuccess(qv::ui::Widget* goldLabel, qv::ui::Widget* levelLabel, bool pulse) {
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    if (!data->getArmatureData(kMagic))
        data->addArmatureFileInfo("armature/ui_caozuochenggong0.png", "armature/ui_caozuochenggong0.plist",
                                  "armature/ui_caozuochenggong.ExportJson");
    auto* magic = qv::armature::Armature::create(kMagic);
    magic->setPosition(qv::Vec2(visibleSize_.width / 2, visibleSize_.height / 2));
    magic->getAnimation()->playWithIndex(0);
    magic->getAnimation()->setSpeedScale(0.5f);
    addChild(magic, 98);
    ++successCount_;
    // From the amount shown to the new one; a free activation changes nothing, so counts nothing.
    LabelNumberChange::countTo(goldLabel, 1.2f, DataManager::getHeroJinbi());
    if (pulse && levelLabel) {
        // A second purchase within the 1.5 seconds of the pulse would otherwise leave two
        // sequences scaling the same label, so the old one is ended and the size reset first.
        levelLabel->stopActionByTag(kPulseTag);
        levelLabel->setScale(1.0f);
        auto* seq = qv::Sequence::create({qv::ScaleTo::create(1.2f, 2.0f), qv::ScaleTo::create(0.3f, 1.0f)});
        seq->setTag(kPulseTag);
        levelLabel->runAction(seq);
    }
}

void UpgradeScreen::setGold(qv::ui::Widget* goldLabel) {
    if (!goldLabel) return;
    goldLabel->stopActionByTag(LabelNumberChange::kCountTag);  // a count still running would overwrite it
    setText(goldLabel, DataManager::IntToStr(DataManager::getHeroJinbi()));
}

void UpgradeScreen::showRefusal(UpgradeResult result) {
    if (result != UpgradeResult::NotEnoughGold) return;
    HubNotice::showOn(this, HubNotice::create(gametext::get("NOT_ENOUGH_GOLD")), kZNotice);
}

HubNotice* UpgradeScreen::getNotice() const { return HubNotice::shownOn(this); }

void UpgradeScreen::postProgress() { NetworkHelper::postGameData(); }

// A sender that is not a widget is logged with tag -1 and still passed on.
void UpgradeScreen::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    qv::log("onButtonTouch,type = %d,tag = %d", (int)type, w ? w->getTag() : -1);
    SubLayer::onButtonTouch(sender, type);
}
