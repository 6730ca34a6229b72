/*
 * Connects the rider's status display to widgets of the fight layout and keeps them in step with
 * the progress variables. initHeadState has to run first, because it fills the widget pointers
 * that the other methods draw through. Those methods skip a null pointer, so the display works
 * with whatever the layout provides.
 */
#include "fight/HeadState.h"

#include <string>

#include "base/Log.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {
qv::ui::Widget* find(qv::ui::Widget* root, const char* name) {
    if (!root) return nullptr;
    qv::ui::Widget* w = qv::ui::Helper::seekWidgetByName(root, name);
    if (!w) qv::log("HeadState: widget %s missing from the fight layout", name);
    return w;
}

void setImage(qv::ui::Widget* w, const char* frame) {
    if (auto* i = dynamic_cast<qv::ui::ImageView*>(w)) i->loadTexture(frame, qv::ui::TextureResType::PLIST);
}

void setBarImage(qv::ui::LoadingBar* bar, const char* frame) {
    if (bar) bar->loadTexture(frame, qv::ui::TextureResType::PLIST);
}
}  // namespace

void HeadState::initHeadState(qv::ui::Widget* root) {
    headStateBg = find(root, "HeadStateUI_BG");
    bottleImage = find(root, "Image_Xueping");
    // A widget that exists under this name but has another type becomes null in the cast, and find
    // logs nothing for it.
    healthBar = dynamic_cast<qv::ui::LoadingBar*>(find(root, "RedBar"));
    expBar = dynamic_cast<qv::ui::LoadingBar*>(find(root, "YellowBar"));
    setImage(headStateBg, "ui_zhandou_renwu_xinxi.png");
    setImage(bottleImage, "ui_zhandou_xueping.png");
    setBarImage(healthBar, "ui_zhandou_renwu_red.png");
    setBarImage(expBar, "ui_zhandou_renwu_green.png");
    bottleLabel = dynamic_cast<qv::ui::TextBMFont*>(find(root, "BitmapLabel_Xueping"));
    goldLabel = dynamic_cast<qv::ui::Text*>(find(root, "Label_Jinbi"));
    levelLabel = dynamic_cast<qv::ui::Text*>(find(root, "Label_Lv"));
    // The shown values start at -1, so on a fresh object this call passes the equality test and
    // really draws the bar.
    setHealthPercent(100);
    refreshExpBar();
    refreshHeadLabels();
}

void HeadState::setHealthPercent(int percent) {
    if (percent == healthPercent) return;
    healthPercent = percent;
    if (healthBar) healthBar->setPercent((float)percent);
}

void HeadState::setExpPercent(float percent) {
    if (percent == expPercent) return;
    expPercent = percent;
    if (expBar) expBar->setPercent(percent);
}

void HeadState::refreshExpBar() {
    const int next = DataManager::getNextHeroLvExp();
    // With 30 points of 120 needed, the bar stands at 25. A next value of zero or below gives an
    // empty bar instead of a division by it.
    setExpPercent(next > 0 ? (float)heroExp * 100.0f / (float)next : 0.0f);
}

void HeadState::refreshHeadLabels() {
    const std::string bottles = std::to_string(heroXueping), gold = std::to_string(heroJinbi),
                      level = std::to_string(heroLv);
    if (bottleLabel && bottleLabel->getString() != bottles) bottleLabel->setString(bottles);
    if (goldLabel && goldLabel->getString() != gold) goldLabel->setString(gold);
    if (levelLabel && levelLabel->getString() != level) levelLabel->setString(level);
}
