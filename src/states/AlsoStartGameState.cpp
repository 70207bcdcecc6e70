// AlsoStartGameState.cpp -- the credits splash.
//
// The first picture shows for frames 0..200 and the second for 201..600; at
// 600 the menu takes over. A key, a left click or a pad button jumps 201
// frames ahead (at most once a frame), loading the second picture first if
// it is not up yet. Each picture is released as soon as the next replaces it.
#include "states/AlsoStartGameState.h"

#include "app/Controls.h"
#include "app/globals.h"
#include "app/window.h"
#include "resources/AssetPaths.h"
#include "states/MainMenuGameState.h"

namespace {

constexpr int32_t kSecondPictureFrame = 200;
constexpr int32_t kLastFrame = 600;
constexpr int32_t kSkipFrames = 201;
constexpr Color kPictureTint = {190, 33, 55, 255};
constexpr Color kHintColour = {100, 100, 100, 255};

bool SkipRequested() {
    return GetKeyPressed() != 0 || IsMouseButtonPressed(MOUSE_BUTTON_LEFT) || Controls::AnyPadButtonPressed();
}

void ReplacePicture(Texture2D &picture, const char *file) {
    UnloadTexture(picture);
    picture = LoadTexture(file);
}

}  // namespace

void AlsoStartGameState::Init() {
    logger.Log("Initialized AlsoStartGameState!");
    madebytexture = LoadTexture(AssetPaths::kCreditsPicture);
}

void AlsoStartGameState::Think() {
    ClearBackground(Color{0, 0, 0, 255});
    // Fixed to the window's centre, fullscreen or not: lower edge on the middle line.
    DrawTexture(madebytexture, kScreenWidth / 2 - madebytexture.width / 2,
                kScreenHeight / 2 - madebytexture.height, kPictureTint);
    DrawTextEx(DefaultFont, "hold any key or LMB to skip", Vector2{250, 400}, 30, 1, kHintColour);

    if (framecounter == kSecondPictureFrame) ReplacePicture(madebytexture, AssetPaths::kCreditsPicture2);
    if (framecounter >= kLastFrame) {
        SwitchGameState(new MainMenuGameState());  // this screen is gone after the call
        return;
    }
    if (SkipRequested()) {
        if (framecounter <= kSecondPictureFrame) ReplacePicture(madebytexture, AssetPaths::kCreditsPicture2);
        framecounter += kSkipFrames;
        return;
    }
    framecounter += 1;
}

void AlsoStartGameState::Destroy() { UnloadTexture(madebytexture); }
