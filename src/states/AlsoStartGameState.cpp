// AlsoStartGameState.cpp -- the credits splash.
//
// The first picture shows for frames 0..200 and the second for 201..600; at
// 600 the menu takes over. A key, a left click or a pad button jumps 201
// frames ahead (at most once a frame), loading the second picture first if
// it is not up yet. Each picture is released as soon as the next replaces it.
#include "states/AlsoStartGameState.h"

#include "app/Controls.h"
#include "app/globals.h"
#include "states/MainMenuGameState.h"

namespace {

const char *const kFirstPicture = "data/fonts/prebaked/prebaked_madeby.png";
const char *const kSecondPicture = "data/fonts/prebaked/prebaked_madeby2.png";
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
    madebytexture = LoadTexture(kFirstPicture);
}

void AlsoStartGameState::Think() {
    ClearBackground(Color{0, 0, 0, 255});
    // Fixed to the 800 x 600 window's centre: lower edge on y = 300.
    DrawTexture(madebytexture, 400 - madebytexture.width / 2, 300 - madebytexture.height, kPictureTint);
    DrawTextEx(DefaultFont, "hold any key or LMB to skip", Vector2{250, 400}, 30, 1, kHintColour);

    if (framecounter == kSecondPictureFrame) ReplacePicture(madebytexture, kSecondPicture);
    if (framecounter >= kLastFrame) {
        SwitchGameState(new MainMenuGameState());  // this screen is gone after the call
        return;
    }
    if (SkipRequested()) {
        if (framecounter <= kSecondPictureFrame) ReplacePicture(madebytexture, kSecondPicture);
        framecounter += kSkipFrames;
        return;
    }
    framecounter += 1;
}

void AlsoStartGameState::Destroy() { UnloadTexture(madebytexture); }
