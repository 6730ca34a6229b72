// The head-up display's rider state in the top-left corner: frame, health and experience bars,
// bottle count, gold and level. Widgets come from the fight layout by name; a missing one is
// logged and left out. The fight and the tutorial both show it, so both scenes carry one.
#pragma once

namespace qv::ui {
class LoadingBar;
class Text;
class TextBMFont;
class Widget;
}  // namespace qv::ui

class HeadState {
public:
    // Looks the widgets up under `root` (the layout's root widget), sets their pictures and shows
    // full health, the stored experience and the labels.
    void initHeadState(qv::ui::Widget* root);
    // Health bar at a percentage; the experience bar from heroExp. Widgets change only when the
    // shown value does.
    void setHealthPercent(int percent);
    void setExpPercent(float percent);
    void refreshExpBar();
    // Bottles, gold and level from the progress variables.
    void refreshHeadLabels();

    qv::ui::Widget* headStateBg = nullptr;
    qv::ui::Widget* bottleImage = nullptr;
    qv::ui::LoadingBar* healthBar = nullptr;
    qv::ui::LoadingBar* expBar = nullptr;
    qv::ui::TextBMFont* bottleLabel = nullptr;
    qv::ui::Text* goldLabel = nullptr;
    qv::ui::Text* levelLabel = nullptr;
    int healthPercent = -1;  // shown values
    float expPercent = -1;
};
