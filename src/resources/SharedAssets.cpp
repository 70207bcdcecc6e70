// SharedAssets.cpp -- loading, halving, checking and releasing the shared assets.
//
// Each file is loaded at its name in AssetPaths.h. Failures are not fatal:
// the layer logs the file that failed, and the handle stays empty, which every
// caller copes with (an empty texture draws nothing, PlayIfLoaded skips an
// empty sound).
#include "resources/SharedAssets.h"

#include "app/globals.h"
#include "resources/AssetPaths.h"

namespace {

constexpr float kDeathVolume = 0.8f;
constexpr float kSpeakVolume = 0.6f;
constexpr float kCurseVolume = 1.0f;

Sound LoadSoundAt(const char *file, float volume) {
    Sound sound = LoadSound(file);
    SetSoundVolume(sound, volume);
    return sound;
}

}  // namespace

void LoadSharedAssets() {
    ocra = LoadFontEx(AssetPaths::kOcraFont, 50, nullptr, 0);
    DefaultFont = LoadFont(AssetPaths::kDefaultFont);
    logger.Log("Initialized Fonts!");

    // Bullets are drawn at half the sprite's size, and nothing draws the
    // full-size texture, so only the halved copy is kept.
    bullet = HalveTexture(LoadTexture(AssetPaths::kBulletSprite));
    enemy = LoadTexture(AssetPaths::kEnemySprite);
    enemy2 = LoadTexture(AssetPaths::kEnemySprite2);

    death1 = LoadSoundAt(AssetPaths::kDeathSound1, kDeathVolume);
    death2 = LoadSoundAt(AssetPaths::kDeathSound2, kDeathVolume);
    speak1 = LoadSoundAt(AssetPaths::kSpeakSound1, kSpeakVolume);
    speak2 = LoadSoundAt(AssetPaths::kSpeakSound2, kSpeakVolume);
    sc = LoadSoundAt(AssetPaths::kCurseSound, kCurseVolume);
}

void ReleaseSharedAssets() {
    StopSoundMulti();  // the pool may still be playing copies of the sounds below
    for (Font *font : {&ocra, &DefaultFont}) {
        if (font->texture.id != 0) UnloadFont(*font);
        *font = Font{};
    }
    for (Texture2D *texture : {&bullet, &enemy, &enemy2}) {
        UnloadTexture(*texture);
        *texture = Texture2D{};
    }
    for (Sound *sound : {&death1, &death2, &speak1, &speak2, &sc}) {
        UnloadSound(*sound);
        *sound = Sound{};
    }
}

Texture2D HalveTexture(Texture2D texture) {
    if (texture.id == 0) return texture;  // failed to load: nothing to read back
    Image image = LoadImageFromTexture(texture);
    ImageResize(&image, image.width / 2, image.height / 2);
    Texture2D half = LoadTextureFromImage(image);
    UnloadImage(image);
    UnloadTexture(texture);
    return half;
}

// A sound whose file failed to load has no buffer, and is never handed to the mixer.
void PlayIfLoaded(Sound sound) {
    if (sound.stream.buffer != nullptr) PlaySoundMulti(sound);
}
