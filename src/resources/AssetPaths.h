// AssetPaths.h -- every file under data/, named once, with its kind.
//
// Paths are relative to the working directory. The boot screen checks
// kBootRequired before it loads anything, and every loader (boot screen,
// splash, menu, gameplay, game over, player) takes its names from here.
// kDataFiles lists the whole folder: the asset tests walk it, and
// tools/check_assets.py reads it from this file, so a file added to data/,
// renamed or removed must be changed here too or the checks fail.
#pragma once

namespace AssetPaths {

inline constexpr const char *kDataDirectory = "data";  // without it the game does not start

// Fonts, loaded once at boot
inline constexpr const char *kOcraFont = "data/fonts/ocratamvorrus_lat.otf";
inline constexpr const char *kDefaultFont = "data/fonts/defaultfont.fnt";  // reads defaultfont.png beside it
inline constexpr const char *kDefaultFontPage = "data/fonts/defaultfont.png";  // its glyphs
// Not read by the game: the fonts' licences, which travel with them
inline constexpr const char *kDejaVuLicence = "data/fonts/LICENSE-DejaVu.txt";
inline constexpr const char *kOcraLicence = "data/fonts/LICENSE-OCR-A.txt";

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

enum class AssetKind { kFont, kPicture, kSound, kMusic, kLicence };

struct DataFile {
    const char *path;
    AssetKind kind;
};

// Every file under data/, one line each in the shape {kName, AssetKind::kKind}:
// tools/check_assets.py reads the rows (and the names above) from this file.
// clang-format off
inline constexpr DataFile kDataFiles[] = {
    {kOcraFont, AssetKind::kFont},
    {kDefaultFont, AssetKind::kFont},
    {kDefaultFontPage, AssetKind::kPicture},
    {kDejaVuLicence, AssetKind::kLicence},
    {kOcraLicence, AssetKind::kLicence},
    {kBulletSprite, AssetKind::kPicture},
    {kEnemySprite, AssetKind::kPicture},
    {kEnemySprite2, AssetKind::kPicture},
    {kPlayerSprite, AssetKind::kPicture},
    {kPlayerGrinSprite, AssetKind::kPicture},
    {kBattlefield, AssetKind::kPicture},
    {kMenuBackground, AssetKind::kPicture},
    {kMenuEnter, AssetKind::kPicture},
    {kMenuLogo, AssetKind::kPicture},
    {kCreditsPicture, AssetKind::kPicture},
    {kCreditsPicture2, AssetKind::kPicture},
    {kChimeSound, AssetKind::kSound},
    {kShotSound, AssetKind::kSound},
    {kScratchSound, AssetKind::kSound},
    {kDeathSound1, AssetKind::kSound},
    {kDeathSound2, AssetKind::kSound},
    {kSpeakSound1, AssetKind::kSound},
    {kSpeakSound2, AssetKind::kSound},
    {kCurseSound, AssetKind::kSound},
    {kMenuMusic, AssetKind::kMusic},
    {kGameMusic, AssetKind::kMusic},
    {kEndMusic, AssetKind::kMusic},
};
// clang-format on

}  // namespace AssetPaths
