// The enemy kinds: one row per kind with everything the game needs of it besides its settings
// record. The loader reads "ENEMY<code>" of "setting/enemy.xml" for every row, the fight builds
// and drives an enemy from its row, the asset check and the talk's speaker look kinds up here.
// A new kind is one row here plus its settings entry and animation (docs/content.md).
#pragma once
#include <cstddef>

// How an enemy moves (Enemy::moveKind).
enum EnemyMoveKind : int {
    MOVE_WALKER = 0,  // walks to its attack point
    MOVE_CHASER = 1,  // walks to a remote point in front of the rider, stops once in reach
    MOVE_TRACK = 2,   // follows scripted track 3, never decides or walks
};

// Where an enemy aims when it walks or chases.
enum class KindAim { Rider, Remote, Origin };

// How an attack starts (Enemy::playAttack).
enum class KindAttack {
    Melee,   // "attack_1" when the rider is above, else "attack_2", faster
    Gunner,  // a small or a big round, even odds
    Skill,   // the skill movement (skillMove) when the skill draw succeeds, else "attack_1"
    Spray,   // the skill sprays towards the rider, else a melee blow
};

// What the body's frame events do in the fight (FightScene::onEnemyFrameEvent).
enum class KindFrames {
    None,
    Melee,     // strikeEvents[0] or [1]: a blow in reach
    Gunner,    // "attack_1" starts the gun, "attack_2" fires a big missile
    Rockets,   // "attack-1-begin" starts the gun; "skill-1-1" .. "-4" fire two missiles each
    Poison,    // "attack-1-1" sprays, "skill-1" throws poison, "attack-1-3" is a blow
    Burst,     // "attack-1-1" and "skill-1-1" start the gun, "skill-1-2" stops it
    Straight,  // "attack-1-1" .. "-4" and "skill-1-1" .. "-8" fire straight missiles
};

// What decides whether a blow reaches the rider.
enum class KindReach {
    None,      // never by a blow
    Distance,  // the rider within the range
    Spray,     // the spray's box over the rider's, within twice the range
    Band,      // within the range and level with the rider
};

// A blow struck when a skill movement starts (FightScene::onEnemyAnimationEvent).
enum class KindSkillStrike {
    None,
    Reach,  // "skill_1": a blow by the reach test
    Spray,  // "skill_1" or "skill_2": the unscaled spray box over the rider's
};

// The burst of a hit and of the death.
enum class KindBlast {
    Small,  // hurt "blast_penxue", death "blast_small"
    Big,    // hurt "blast_hurt", death "blast_big"
    Spurt,  // "blast_penxue" for both
};

// What the end of the spray's movement ("ani_penwu") does besides hiding it.
enum class KindSprayEnd {
    None,
    Unlock,  // the enemy may act again
    Idle,    // the enemy stands
};

// The cry when a hit lands.
enum class KindVoice { None, Man, Woman };

// The bike-gun volley the fight's enemy gun fires from this kind (three rounds a shot).
enum class KindVolley { None, Gun, Gun2 };

struct EnemyKind {
    int code = 0;       // in the task wave strings and the settings key "ENEMY<code>"
    bool boss = false;  // a boss (BossData) or an ordinary enemy (NpcData)
    int record = 0;     // index into NpcData or BossData
    // Body scale (0 keeps the file's), movement, ramming, aim.
    float bodyScale = 1.0f;
    EnemyMoveKind move = MOVE_WALKER;
    bool rammer = false;
    KindAim aim = KindAim::Rider;
    // The hit box: origin (x - a*W, y + b*H), size (c*W, e*H) as {a, b, c, e}; all zero: never hit.
    float box[4] = {0, 0, 0, 0};
    // The sound of each EnemyMusicType (attack, skill, hurt, dead; -1 silent).
    int music[4] = {-1, -1, -1, -1};
    // Where the hit and death bursts sit on the body, and which they are.
    float blastAt[2] = {0, 50};
    KindBlast blast = KindBlast::Small;
    // Extra parts: the spray ("ani_penwu") and the poison ("poison_lvye").
    bool spray = false, poison = false;
    // Turns to face its movement (its texts turn back).
    bool facesMovement = false;
    // Its death slows the road, shakes the screen, takes the followers with it and plays slowly.
    bool heavy = false;
    // Falls with a heavy kind.
    bool follower = false;
    KindAttack attack = KindAttack::Melee;
    const char* skillMove = "skill_1";  // KindAttack::Skill
    bool attackVoiced = false;          // KindAttack::Skill plays the attack and skill sounds
    KindFrames frames = KindFrames::None;
    const char* strikeEvents[2] = {"attack_1", "attack_2"};  // KindFrames::Melee
    KindReach reach = KindReach::Distance;
    KindSkillStrike skillStrike = KindSkillStrike::None;
    // The body movements whose end ends an attack (empty: none), whether the end of "attack_1"
    // stops the enemy gun, and what the spray's end does.
    const char* endMoves[4] = {"attack_1", "attack_2", "skill-1", ""};
    bool endStopsGun = false;
    KindSprayEnd sprayEnd = KindSprayEnd::None;
    KindVoice voice = KindVoice::Man;
    KindVolley volley = KindVolley::None;
    float volleyAt[2] = {0, 0};  // from the enemy's position
    bool volleyHeld = false;     // a paused enemy of this kind holds every volley of the fight
};

inline constexpr EnemyKind kEnemyKinds[] = {
    {.code = 1,
     .record = 0,
     .box = {0.4f, 0, 0.8f, 0.8f},
     .music = {15, -1, 8, 7},
     .follower = true,
     .frames = KindFrames::Melee},
    {.code = 2,
     .record = 1,
     .box = {0.5f, 0, 0.95f, 0.8f},
     .music = {15, -1, 8, 7},
     .follower = true,
     .frames = KindFrames::Melee},
    {.code = 3,
     .record = 2,
     .box = {0.45f, -0.1f, 0.85f, 0.8f},
     .music = {15, -1, 8, 7},
     .follower = true,
     .frames = KindFrames::Melee},
    // The hovering gunner on a track.
    {.code = 4,
     .record = 3,
     .move = MOVE_TRACK,
     .rammer = true,
     .aim = KindAim::Remote,
     .box = {0.375f, 0, 0.75f, 0.75f},
     .music = {12, 13, 8, 7},
     .blastAt = {-30, 80},
     .blast = KindBlast::Big,
     .heavy = true,
     .attack = KindAttack::Gunner,
     .frames = KindFrames::Gunner,
     .endStopsGun = true,
     .volley = KindVolley::Gun,
     .volleyAt = {-100, 170}},
    {.code = 5,
     .record = 4,
     .box = {0.2f, 0, 0.4f, 0.75f},
     .music = {10, -1, 8, 7},
     .blast = KindBlast::Spurt,
     .follower = true,
     .frames = KindFrames::Melee},
    // Never hit (an empty hit box), silent, walks to (0, 0).
    {.code = 6,
     .record = 5,
     .bodyScale = 0,
     .aim = KindAim::Origin,
     .follower = true,
     .voice = KindVoice::None},
    {.code = 51,
     .boss = true,
     .record = 0,
     .bodyScale = 1.4f,
     .move = MOVE_CHASER,
     .rammer = true,
     .aim = KindAim::Remote,
     .box = {0.09f, 0.05f, 0.18f, 0.3f},
     .music = {11, 11, 8, 7},
     .facesMovement = true,
     .heavy = true,
     .attack = KindAttack::Skill,
     .skillMove = "attack_2",
     .attackVoiced = true,
     .frames = KindFrames::Melee,
     .endMoves = {"attack_1", "attack_2", "", ""}},
    {.code = 52,
     .boss = true,
     .record = 1,
     .bodyScale = 0.8f,
     .move = MOVE_TRACK,
     .rammer = true,
     .aim = KindAim::Remote,
     .box = {0.45f, -0.1f, 0.9f, 1.0f},
     .music = {12, 13, 8, 7},
     .blast = KindBlast::Big,
     .heavy = true,
     .attack = KindAttack::Skill,
     .frames = KindFrames::Rockets,
     .endMoves = {"attack_1", "skill_1", "", ""},
     .endStopsGun = true,
     .volley = KindVolley::Gun,
     .volleyAt = {-110, 50},
     .volleyHeld = true},
    {.code = 53,
     .boss = true,
     .record = 2,
     .bodyScale = 0.8f,
     .rammer = true,
     .box = {0.6f, 0, 1.0f, 1.0f},
     .music = {15, 11, 8, 7},
     .spray = true,
     .heavy = true,
     .attack = KindAttack::Spray,
     .frames = KindFrames::Melee,
     .strikeEvents = {"attack_1", "attack-2"},
     .skillStrike = KindSkillStrike::Spray,
     .endMoves = {"attack_1", "attack_2", "skill_1", "skill_2"},
     .sprayEnd = KindSprayEnd::Unlock},
    {.code = 54,
     .boss = true,
     .record = 3,
     .bodyScale = 0.8f,
     .move = MOVE_TRACK,
     .rammer = true,
     .aim = KindAim::Remote,
     .box = {0.4f, 0, 0.8f, 1.0f},
     .music = {11, 11, 9, 6},
     .spray = true,
     .poison = true,
     .heavy = true,
     .attack = KindAttack::Skill,
     .attackVoiced = true,
     .frames = KindFrames::Poison,
     .reach = KindReach::Spray,
     .endMoves = {"attack_1", "skill_1", "", ""},
     .sprayEnd = KindSprayEnd::Idle,
     .voice = KindVoice::Woman},
    {.code = 55,
     .boss = true,
     .record = 4,
     .bodyScale = 0.8f,
     .move = MOVE_TRACK,
     .rammer = true,
     .aim = KindAim::Remote,
     .box = {0.5f, 0, 1.0f, 1.0f},
     .music = {12, 12, 8, 7},
     .heavy = true,
     .attack = KindAttack::Skill,
     .frames = KindFrames::Burst,
     .reach = KindReach::Band,
     .skillStrike = KindSkillStrike::Reach,
     .endMoves = {"attack_1", "attack_2", "skill_1", ""},
     .endStopsGun = true,
     .volley = KindVolley::Gun2,
     .volleyAt = {-150, 100}},
    {.code = 56,
     .boss = true,
     .record = 5,
     .bodyScale = 0.8f,
     .move = MOVE_TRACK,
     .rammer = true,
     .aim = KindAim::Origin,
     .box = {0.45f, -0.15f, 1.0f, 1.0f},
     .music = {13, 13, 8, 7},
     .blast = KindBlast::Big,
     .heavy = true,
     .attack = KindAttack::Skill,
     .frames = KindFrames::Straight,
     .reach = KindReach::None,
     .endMoves = {"attack_1", "skill_1", "", ""},
     .endStopsGun = true},
};

inline constexpr std::size_t kEnemyKindCount = sizeof(kEnemyKinds) / sizeof(kEnemyKinds[0]);

// The number of ordinary kinds and of bosses: the sizes of NpcData and BossData.
constexpr int countEnemyKinds(bool boss) {
    int n = 0;
    for (const EnemyKind& k : kEnemyKinds)
        if (k.boss == boss) ++n;
    return n;
}
inline constexpr int kOrdinaryKinds = countEnemyKinds(false);
inline constexpr int kBossKinds = countEnemyKinds(true);

// The row of `code`, or null for a code no kind has.
const EnemyKind* enemyKind(int code);
