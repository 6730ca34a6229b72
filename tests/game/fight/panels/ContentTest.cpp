// The panels' content from the built pack: every layout, sheet, frame and animation they use is
// there, so opening them logs no complaint.
#include "fight/BonusLayer.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/FightFailureLayer.h"
#include "game/fight/panels/PanelFixture.h"
#include "screenkit/ButtonAni.h"
#include "screenkit/HelpLayer.h"
#include "hub/reward/PromptLayer.h"

namespace {

// Opens the panels, the prompt, the help and the button highlights together in one scene, runs
// them for 300 frames and then searches the captured log for wording that signals missing content.
// The scene and the log sink that fills logLines come from PanelFixture.
class Content : public PanelFixture {};

TEST_F(Content, EveryPanelOpensWithoutAComplaint) {
    guankaDaGuan = 1;
    guankaMaxHitCount = 30;
    // Starting the scene may already have logged something; dropping it leaves the lines logged
    // from here on.
    logLines.clear();
    scene->addChild(BonusLayer::create());
    scene->addChild(FightFailureLayer::create());
    scene->addChild(ChangeWeaponLayer::create());
    auto* prompt = PromptLayer::create();
    scene->addChild(prompt);
    prompt->magicShow();
    scene->addChild(HelpLayer::create());
    // The range includes kind 7, which has no movement, so playing it must be quiet too.
    for (int kind = 0; kind <= 8; ++kind) {
        ButtonAni* a = ButtonAni::create(kind);
        scene->addChild(a);
        a->play();
    }
    frames(300);
    if (getenv("PANELS_LOG"))
        for (const std::string& l : logLines) printf("LOG %s\n", l.c_str());
    for (const std::string& l : logLines) {
        // Plain, case-sensitive substring matches: a complaint with new wording has to be added
        // here to be caught.
        const bool complaint =
            l.find("layout \"") != std::string::npos || l.find("cannot") != std::string::npos ||
            l.find("missing") != std::string::npos || l.find("lacks") != std::string::npos ||
            l.find("unknown") != std::string::npos || l.find("not found") != std::string::npos ||
            l.find("no sprite frame") != std::string::npos || l.find("problem") != std::string::npos;
        EXPECT_FALSE(complaint) << l;
    }
}

}  // namespace
