// AssetPaths.h -- every file under data/ that the game reads, named once.
//
// Paths are relative to the working directory. The boot screen checks
// kBootRequired before it loads anything, and every loader (boot screen,
// splash, menu, gameplay, game over, player) takes its names from here.
#pragma once

namespace AssetPaths {

inline constexpr const char *kDataDirectory = "data";  // without it the game does not start

// Fonts, loaded once at boot
inline constexpr const char *kOcraFont = "data/fonts/ocratamvorrus_lat.otf";
inline constexpr const char *kDefaultFont = "data/fonts/defaultfont.fnt";  // reads defaultfont.png beside it

// Sprites
inline constexpr const char *kBulletSprite = "data/sprites/bullet.png";
inline constexpr const char *kEnemySprite = "data/sprites/morvok.png";
inline constexpr const char *kEnemySprite2 = "data/sprites/morvok2.png";
inline constexpr const char *kPlayerSprite = "data/sprites/dravik.png";
inline constexpr const char *kPlayerGrinSprite = "data/sprites/dravik_grin.png";
inline constexpr const char *kBattlefield = "data/sprites/battlefield.png";
inline constexpr const char *kMenuBackground = "data/sprites/bg_menu.png";
inline constexpr const char *kMenuEnter = "data/sprites/menu_enter.png";
inline constexpr const char *kMenuLogo = "data/sprites/menu_logo.png";
inline constexpr const char *kCreditsPicture = "data/fonts/prebaked/prebaked_madeby.png";
inline constexpr const char *kCreditsPicture2 = "data/fonts/prebaked/prebaked_madeby2.png";

// Sounds
inline constexpr const char *kChimeSound = "data/tink.wav";
inline constexpr const char *kShotSound = "data/shot.wav";
inline constexpr const char *kScratchSound = "data/scratch.wav";
inline constexpr const char *kDeathSound1 = "data/morvok_sounds/death1.wav";
inline constexpr const char *kDeathSound2 = "data/morvok_sounds/death2.wav";
inline constexpr const char *kSpeakSound1 = "data/morvok_sounds/speak1.wav";
inline constexpr const char *kSpeakSound2 = "data/morvok_sounds/speak2.wav";
inline constexpr const char *kCurseSound = "data/morvok_sounds/sheisse-koph.wav";

// Music, streamed by the screen that plays it
inline constexpr const char *kMenuMusic = "data/menu_music.ogg";
inline constexpr const char *kGameMusic = "data/sacredwar.ogg";
inline constexpr const char *kEndMusic = "data/dailyagony.xm";

// What the front end cannot run without, in the order the boot screen tests
// them. The rest may be missing: its loader logs a warning and the game runs
// on without that picture or sound.
inline constexpr const char *kBootRequired[] = {
    kOcraFont, kDefaultFont, kChimeSound, kMenuBackground, kMenuEnter, kMenuLogo, kMenuMusic,
};

}  // namespace AssetPaths
