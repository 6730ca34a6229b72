// MapLayer: the hub's stage selection (tab 0). The player picks one of six scenes with the title
// arrows and one of its six tasks, chooses a motorbike and starts the fight. Tasks open one at a
// time in campaign order (task n = scene x 6 + task is open while n <= passedLevel); a locked
// scene can be looked at, and its start button starts the highest open task instead.
//
// Keys follow a fixed graph (title, task row, motorbikes, start button); Up from the title and
// Down from the bottom row hand the key to the hub. After a won fight the start button has the
// focus, so one OK starts the next task.
#pragma once
#include "hub/common/SubLayer.h"

class ButtonAni;

class MapLayer : public SubLayer {
public:
    static constexpr int kRootTag = 10011;
    static constexpr int maxScene = 6;
    static constexpr int maxLevel = 6;
    static constexpr int kTaskTags[maxLevel] = {34, 36, 38, 40, 57, 42};
    static constexpr int kTagPrev = 44;
    static constexpr int kTagNext = 46;
    static constexpr int kTagStart = 47;
    static constexpr int kTagMoto1 = 86;  // 86-88: motorbikes 0-2

    static MapLayer* create();

    // --- the rules, on plain numbers ----------------------------------------------------------
    // passedLevel as an index may use it: 0-36.
    static int clampPassed(int passed);
    // The scene and task shown when the layer opens, from the stored choice (-1, -1 before the
    // first display) and the cleared tasks. Always within 0-5.
    static void firstDisplay(int passed, int& scene, int& task);
    // The highest open task of `scene`, or -1 when the whole scene is locked.
    static int highestOpenTask(int passed, int scene);
    // What the start button starts: the shown task, or the highest open task of the campaign
    // when the shown scene is locked.
    static void fightTarget(int passed, int& scene, int& task);
    // Focus-frame margin around a widget of this screen.
    static qv::Size marginFor(const std::string& widgetName);

    // --- the screen ---------------------------------------------------------------------------
    void updateLevelInfo();
    void setTuBiao();
    void changeMoto();
    void toFightScene(int sid, int tid);
    static std::string IntToStr(int n);
    void hideAni(bool stop) override;
    void RunAwayCB() { hideAni(false); }
    void setFirstFocusView() override;
    void setLastFocusView() override;
    // Index 0-5 of the focused task button, or -1.
    int focusIndexInGuanka() const;
    void updateWidget() {}
    void update(float dt) override;

    qv::ui::Widget* getTaskButton(int k) const { return k >= 0 && k < maxLevel ? tasks_[k] : nullptr; }
    int getChosenMoto() const { return moto_; }
    // The shown scene is locked.
    bool isSceneLocked() const;
    // A fight has been asked for (a second start in the same frame builds nothing).
    bool isStarting() const { return starting_; }
    std::string getDescription() const override { return "MapLayer"; }

    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) override;

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    qv::Size focusMargin(qv::ui::Widget* widget) const override;
    // The arrows stand for the title (Left/Right on it turn them).
    qv::ui::Widget* focusForTouch(qv::ui::Widget* touched) const override {
        return touched == prev_ || touched == next_ ? title_ : touched;
    }
    void onSlideInDone() override { RunAwayCB(); }

private:
    bool init();
    void chooseMoto(int m);
    // Task button `currentLevel` when its touch is on, else `fallback`.
    qv::ui::Widget* currentTaskOr(qv::ui::Widget* fallback) const;
    void refreshMotoImages();
    void placeEquipped();

    qv::ui::Widget* panel_ = nullptr;  // "PanelRoot"
    qv::ui::Widget* tasks_[maxLevel] = {};
    qv::ui::Widget* taskLabels_[maxLevel] = {};
    qv::ui::Widget* title_ = nullptr;     // "Image_Biaoti"
    qv::ui::Widget* prev_ = nullptr;      // "Button_Jiantou1"
    qv::ui::Widget* next_ = nullptr;      // "Button_Jiantou2"
    qv::ui::Widget* marker_ = nullptr;    // "Image_TUbiao"
    qv::ui::Widget* start_ = nullptr;     // "Button_Kaishi"
    qv::ui::Widget* motos_[3] = {};       // "Button_Che1"-"Button_Che3"
    qv::ui::Widget* equipped_ = nullptr;  // "Image_Zhuangbei"
    qv::ui::Widget* intro_ = nullptr;     // "Label_Intro"
    ButtonAni* anis_[4] = {};
    int moto_ = 0;
    bool starting_ = false;
};
