// Reads the settings files into the configuration tables (config/ConfigData.h). The loading
// scene calls each operation once, in its loading steps, one to one with its own methods of
// the same names. A missing entry or key reads as 0 or ""; a file that is missing or cannot be
// parsed at all is what unusableSettingsFiles reports, and a normal start refuses to go on.
#pragma once
#include <functional>
#include <string>
#include <vector>

class ConfigLoader {
public:
    // Called as "setting/weapon.xml" is about to be read. The loading scene sets it to reset the
    // current weapon and motorbike (they are the player's progress, which this layer never sees).
    static std::function<void()> onWeaponTable;

    static void loadingHeroData();    // "setting/hero.xml" -> HeroData
    static void loadingWeaponData();  // "setting/weapon.xml" -> WeaponData; calls onWeaponTable first
    static void loadingSkillData();   // "setting/skill.xml" -> SkillData, then MotoData
    static void loadingEnemyData();   // "setting/enemy.xml" -> NpcData, then BossData
    static void loadingTaskData();    // "setting/task.xml" -> the campaign's shape, TaskData
    // The number of scenes "setting/task.xml" holds, read without filling any table.
    static int scenesInTaskFile();
    static void loadingTalkData();   // "setting/talk.xml" -> TalkData (needs TaskData first)
    static void loadingGuideData();  // "setting/guide.xml" -> GuideData
    static void loadingMiscData();   // "setting/misc.xml" -> desStrData, enemyThink, ...

    // The readers above in the loading scene's order. Its first loading step reads the guide,
    // hero, task, enemy and weapon settings (step 0), its second the skill, talk and misc ones
    // (step 1); the talks need the tasks first.
    static void loadingStep(int step);
    // Both steps, in order: every table as the loading scene leaves it.
    static void loadingAll();
    // After the language changed: every text of the tables read again in the new language;
    // everything else (levels, what a fight filled in, the current weapon) stays as it is.
    static void reloadTexts();

    // The settings files the game reads, in loading order.
    static const std::vector<std::string>& settingsFiles();
    // "<file> is missing" or "<file> cannot be parsed (…)" for each settings file the game could
    // not play with; empty when every one reads.
    static std::vector<std::string> unusableSettingsFiles();

    // Splits a text into four-character groups "AABB" (AA and BB two decimal digits, taken as
    // (c1 - '0') * 10 + (c2 - '0') on the byte values, unvalidated). One to three trailing
    // characters are ignored; at most maxGroups groups are kept (more are logged under `what`).
    // Returns the number of groups; `first` and `second` receive exactly that many numbers.
    static int parseGroups(const std::string& text, int maxGroups, std::vector<int>& first,
                           std::vector<int>& second, const std::string& what);
};
