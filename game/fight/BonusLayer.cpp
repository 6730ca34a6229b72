/*
 * Builds the victory panel from its layout, fills it from the fight's globals and runs the star
 * sequence. init() does all the set-up and starts the first star's flight. Each finished flight
 * comes back through onStarAnimationEvent, which lights a star and then either starts the next
 * flight or sets starsDone. Panel touches, the confirm button and the OK key all end in close(),
 * which ignores them until that flag is set. The outcome leaves through the global bonusResult and
 * the layer's visibility.
 */
#include "fight/BonusLayer.h"

#include <cstdio>

#include "action/Actions.h"
#include "hostcall/DeviceSpeed.h"
#include "hostcall/JavaCall.h"
#include "screenkit/MusicPlay.h"
#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "director/Director.h"
#include "event/Event.h"
#include "fight/FightGlobals.h"
#include "screenkit/KeyCodeHelper.h"
#include "screenkit/BitmapLabelNumberChange.h"
#include "scene/SpriteFrameCache.h"
#include "ui/ImageView.h"
#include "ui/TextBMFont.h"

namespace {
const char* const kLayoutFile = "BonusLayerScene.json";
const char* const kSheet = "publish/ui/ui_panels.plist";
const char* const kStarLit = "ui_jiangli_star.png";
const char* const kExpBonusIcon = "ui_jiangli_jingyan1.png";
const char* const kStarArmature = "ui_star";

void ensureContent() {
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    if (!cache->isFrameLoaded(kSheet)) cache->addSpriteFramesWithFile(kSheet);
    auto* data = qv::armature::ArmatureDataManager::getInstance();
    if (!data->getArmatureData(kStarArmature)) data->addArmatureFileInfo("armature/ui_star.ExportJson");
}

std::string intText(int v) {
    // 16 characters hold the longest 32-bit int, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    return text;
}
}  // namespace

// The upper bounds are inclusive: 10 still gives two stars, 11 gives three, 20 gives four and 21
// gives five. Zero or a negative combo gives one.
int BonusLayer::starsForCombo(int combo) {
    if (combo < 6) return 1;
    if (combo <= 10) return 2;
    if (combo <= 15) return 3;
    if (combo <= 20) return 4;
    return 5;
}

std::string BonusLayer::timeText(int frames, float speedFactor) {
    const float t = speedFactor * (float)frames;
    // The scaled count is taken as sixtieths of a second, and both parts are cut off, not rounded.
    // For 3660 frames at factor 1, 3660 / 60 / 60 gives 1 minute and 61 % 60 gives 1 second.
    const int m = (int)(t / 60 / 60);
    const int s = ((int)t / 60) % 60;
    // Two digits each, so a clock reads the same at a glance whatever the seconds.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

BonusLayer* BonusLayer::create() {
    auto* l = new BonusLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

BonusLayer::~BonusLayer() = default;

bool BonusLayer::init() {
    // Runs first because the star textures and the armature are later asked for by name from these
    // caches.
    ensureContent();
    visibleSize = qv::Director::getInstance()->getVisibleSize();
    loadLayout(kLayoutFile, kRootTag);
    // Hiding the layer closes the panel.
    setRootPanel(nullptr);
    // A missing widget or one of another type gives null, so every label is checked before use.
    auto bitmap = [this](const char* name) { return dynamic_cast<qv::ui::TextBMFont*>(findWidget(name)); };

    panel = findWidget("PanelRoot");
    nextButton = findWidget("Button_Next");
    confirmButton = findWidget("btn_shengli_queding");
    killLabel = bitmap("BitmapLabel_Shadi");
    comboLabel = bitmap("BitmapLabel_Lianji");
    timeLabel = bitmap("BitmapLabel_Shichang");
    expLabel = bitmap("BitmapLabel_Jingyan");
    goldLabel = bitmap("BitmapLabel_Jinbi");
    expIcon = dynamic_cast<qv::ui::ImageView*>(findWidget("Image_Jingyan"));
    // The layout counts its stars from 1: index 0 is "Image_Star1".
    for (int i = 0; i < kStarCount; ++i)
        starImages[i] = dynamic_cast<qv::ui::ImageView*>(findWidget("Image_Star" + intText(i + 1)));

    // Touch handlers; the next button is not used.
    if (panel) {
        panel->addTouchEventListener([this](qv::Ref* s, qv::ui::TouchEventType t) { onPanelTouch(s, t); });
        panel->setTouchEnabled(true);
    }
    bindWidget(nextButton);
    if (nextButton) nextButton->setVisible(false);
    bindWidget(confirmButton);
    starsDone = false;

    // Slide in from above the screen. (The eased second move has nothing left to do.)
    if (panel) {
        // Starts 2.5 visible heights up, for example at y = 1200 on a view 480 high, so the first
        // move has somewhere to come from.
        panel->setPosition(qv::Vec2(0, 2.5f * visibleSize.height));
        panel->runAction(
            qv::Sequence::create({qv::MoveTo::create(0.3f, qv::Vec2(0, 0)),
                                  qv::EaseSineIn::create(qv::MoveTo::create(0.3f, qv::Vec2(0, 0)))}));
    }

    // Statistics. A bonus scene outside the table grants and shows nothing.
    const bool daGuan = guankaDaGuan != 0;
    const BonusRecord bonus = bonusType >= 0 && bonusType < 6 ? bonusData[bonusType] : BonusRecord{};
    if (daGuan && expIcon) expIcon->loadTexture(kExpBonusIcon, qv::ui::TextureResType::PLIST);
    if (killLabel) killLabel->setString(intText(guankaKillCount));
    if (comboLabel) comboLabel->setString(intText(guankaMaxHitCount));
    if (expLabel)
        expLabel->runAction(BitmapLabelNumberChange::create(1.2f, 0, daGuan ? bonus.EXP : guankaExp));
    // Without a scene bonus the gold label keeps the layout's text and no gold is reported.
    if (daGuan) {
        if (goldLabel) goldLabel->setString(intText(bonus.JINBI));
        JavaCall::uploadDataPointTwo(10, bonus.JINBI);
    }

    // Fight time.
    if (timeLabel) timeLabel->setString(timeText(guankaPassTime, androidVersionLow));

    // Stars: the first flies in; one more for every pass up to the target.
    starsTarget = starsForCombo(guankaMaxHitCount);
    // Counts the star in flight, so its image is at index starsShown - 1 throughout.
    starsShown = 1;
    starArmature = qv::armature::Armature::create(kStarArmature);
    starAnimation = starArmature->getAnimation();
    starArmature->setScale(1.0f);
    starAnimation->setSpeedScale(0.8f);
    // The armature shares the star images' parent so that their positions can be copied to it
    // directly. Without a first image or its parent it hangs on the layer.
    qv::Node* starParent = starImages[0] && starImages[0]->getParent() ? starImages[0]->getParent() : this;
    starParent->addChild(starArmature, 1);
    placeStarArmature();
    starAnimation->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onStarAnimationEvent(a, t, id);
        });
    if (starAnimation->getMovementCount() > 0) {
        starAnimation->playWithIndex(0);
    } else {
        // Without the animation no star would ever land and the panel could never close.
        qv::log("BonusLayer: the star animation %s has no movement; stars shown at once", kStarArmature);
        starArmature->setVisible(false);
        for (int i = 0; i < starsTarget; ++i)
            if (starImages[i]) starImages[i]->loadTexture(kStarLit, qv::ui::TextureResType::PLIST);
        starsShown = starsTarget;
        starsDone = true;
    }

    // Sounds.
    MusicPlay::stopBackgroundMusic();
    MusicPlay::stopAllEffects();
    MusicPlay::play(MUSIC_WIN);
    MusicPlay::play(MUSIC_STAR_FLY);

    // Keys: the panel takes every key while shown.
    listenForKeys();
    return true;
}

// Moves the armature onto the star in flight. Positions compare only within one parent, so with a
// missing image or another parent it stays where it was.
void BonusLayer::placeStarArmature() {
    qv::ui::ImageView* star = starImages[starsShown - 1];
    if (star && starArmature->getParent() == star->getParent())
        starArmature->setPosition(star->getPosition());
}

// With a best combo of 12 the target is 3: the first two flights light images 0 and 1 and each
// starts another, the third lights image 2, finds 3 >= 3 and sets starsDone.
void BonusLayer::onStarAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                      const std::string&) {
    // Only the end of a movement counts, and once the last star has landed a further event must
    // not light or count another.
    if (type != qv::armature::COMPLETE || starsDone) return;
    starArmature->setVisible(false);
    if (qv::ui::ImageView* star = starImages[starsShown - 1])
        star->loadTexture(kStarLit, qv::ui::TextureResType::PLIST);
    if (starsShown >= starsTarget) {
        starsDone = true;
        return;
    }
    ++starsShown;
    placeStarArmature();
    starArmature->setVisible(true);
    starAnimation->playWithIndex(0);
    MusicPlay::play(MUSIC_STAR_FLY);
}

void BonusLayer::close() {
    // Not before the last star has landed, and a hidden panel has answered already.
    if (!starsDone || !isVisible()) return;
    MusicPlay::play(MUSIC_UI_BTN);
    // Set before hiding, so the result is in place once the layer is seen to be hidden.
    bonusResult = 0;
    setVisible(false);
}

void BonusLayer::onPanelTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    qv::log("onPanelTouch,type = %d,tag = %d", (int)type, w ? w->getTag() : -1);
    // The widgets do not hand the touch points on; the line keeps its shape for log readers.
    qv::log("touchPointStart,move, end = (%f,%f),(%f,%f),(%f,%f)", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    // Only a touch that ends on the panel closes it; the other phases are just logged.
    if (type == qv::ui::TouchEventType::ENDED) close();
}

// Goes by the widget's tag, not its pointer, so any bound widget carrying one of the two tags
// closes the panel.
void BonusLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w || type != qv::ui::TouchEventType::BEGAN) return;
    if (w->getTag() == kConfirmTagA || w->getTag() == kConfirmTagB) close();
}

// Returns true for every key, closing or not, so none is passed on while the panel listens.
bool BonusLayer::onKeyReleased(int key) {
    if (!KeyCodeHelper::isOkKeyCode(key)) return true;
    // OK takes the button's own path, so it depends on the button's tag as a touch does.
    if (confirmButton)
        onButtonTouch(confirmButton, qv::ui::TouchEventType::BEGAN);
    else
        close();  // a layout without the button must not trap the player
    return true;
}
