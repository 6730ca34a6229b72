// The game's sounds by name. 0 and 1 are background music (one track at a time, repeating);
// every other value is a short effect.
#pragma once

enum MusicType : int {
    MUSIC_ZHANDOU_BG = 0,  // fight music
    MUSIC_UI_BG = 1,       // menu music
    MUSIC_WIN = 2,
    MUSIC_SKILL_BIANFUBIAO = 3,
    MUSIC_SKILL_KUANGBAODIANCIBO = 4,
    MUSIC_SKILL_LEITINGZHINU = 5,
    MUSIC_WOMAN_DEAD = 6,
    MUSIC_MAN_DEAD = 7,
    MUSIC_MAN_HURT = 8,
    MUSIC_WOMAN_HURT = 9,
    MUSIC_LIUBINGGUAI_HIT = 10,
    MUSIC_BOSS_SKILL_PENWU = 11,
    MUSIC_BULLET_SMALL = 12,
    MUSIC_BULLET_BIG = 13,
    MUSIC_STAR_FLY = 14,
    MUSIC_HIT = 15,
    MUSIC_UI_BTN = 16,  // button press
    MUSIC_MOTOR_RUN = 17,
    MUSIC_BOOM = 18,
    MUSIC_ALERT_BIG = 19,
    MUSIC_START_SKILL = 20,
};

// Number of sound identifiers; values from here on name no sound.
constexpr int MUSIC_TYPE_COUNT = 21;
