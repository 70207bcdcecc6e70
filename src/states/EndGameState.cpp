// EndGameState.cpp -- game over: final and best score, the high-score file, back to the menu.
//
// The stored best is read on entry and, when the game just played beats it,
// replaced at once. A stored best that cannot be read counts as absent, and a
// best that cannot be written is still shown: the screen never depends on
// the file. The button also answers a pad's bottom face button.
#include "states/EndGameState.h"

#include <raylib.h>

#include <optional>

#include "app/Controls.h"
#include "app/globals.h"
#include "gui/GUI.h"
#include "resources/AssetPaths.h"
#include "states/HighScore.h"
#include "states/MainMenuGameState.h"

namespace {

constexpr int kResultsFrames = 661;  // about 11 s at 60 frames per second
constexpr float kTextSize = 50.0f;

void DrawCaption(const char *text, float x, float y) {
    DrawTextEx(DefaultFont, text, {x, y}, kTextSize, 1.0f, WHITE);
}

}  // namespace

void EndGameState::Init() {
    std::optional<int> stored = ReadHighScore(kHighScoreFile);
    if (stored) topscore = *stored;  // even when lower than this run's best so far
    endt_music = LoadMusicStream(AssetPaths::kEndMusic);
    SetMusicVolume(endt_music, 0.5f);
    PlayMusicStream(endt_music);
    if (topscore < globalscore) {
        topscore = globalscore;
        WriteHighScore(kHighScoreFile, globalscore);
    }
}

void EndGameState::Think() {
    UpdateMusicStream(endt_music);
    ClearBackground(BLACK);
    if (GUI::ButtonCenter(470, 40, "В Меню") || Controls::PadConfirmPressed()) {
        SwitchGameState(new MainMenuGameState());  // this screen is gone after the call
        return;
    }
    if (framecounter >= kResultsFrames) {
        DrawScoreboard();
    } else {
        DrawResults();
    }
    framecounter++;
}

void EndGameState::DrawResults() {
    DrawCaption("GAME OVER", 250, 200);
    DrawCaption(TextFormat("Final Score: %i", globalscore), 200, 300);
    DrawCaption(TextFormat("High Score: %i", topscore), 200, 400);
}

void EndGameState::DrawScoreboard() {
    DrawCaption("GLOBAL SCOREBOARD", 190, 100);
    DrawCaption("Work In Progress ;)", 190, 300);
}

void EndGameState::Destroy() {
    StopMusicStream(endt_music);
    UnloadMusicStream(endt_music);
}
