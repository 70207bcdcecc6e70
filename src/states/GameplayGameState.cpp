// GameplayGameState.cpp -- the game itself: spawning, the actor pass, hits, score and the ending sequence.
//
// A frame of play: spawn, let every actor act and draw, sort the live actors
// into bullets and enemies by name, test every bullet against every enemy,
// apply the registry's queues, draw the two status lines. Once an enemy's
// centre reaches the bottom line the game is lost and every later frame runs
// the ending sequence instead: the field freezes, a black mask closes in a
// circle on the crossing point, a scratch and then a voice line play, and
// after about five seconds the game-over screen takes over.
//
// The ending counts its own clock T in steps of 4 per frame, from T = 0 in
// the frame the game is lost; the table below is in those units (T = 1000 is
// frame 250 of the sequence).
#include "states/GameplayGameState.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/Registry.h"
#include "app/globals.h"
#include "app/window.h"
#include "resources/AssetPaths.h"
#include "resources/SharedAssets.h"
#include "states/EndGameState.h"

namespace {

constexpr int kSpawnEvery = 30;               // frames between enemies (the timer must pass 29)
constexpr float kBottomLine = kScreenHeight;  // an enemy centre at or below this loses the game
constexpr float kTextSize = 25.0f;

// The ending sequence, T by T:
//   T 4           set up: the overlay, music off, the scratch, the field frozen
//   T 4 .. 296    the disc closes 7 px a frame: radius 800 -> 282
//   T 300 .. 600  it holds
//   T 604 .. 848  it closes 8 px a frame, shut (radius below 0) from T 744
//   once shut     the voice line starts as soon as the scratch has ended
//   T 1000        the field is cleared and the score published
//   T 1204        the first T past 1200: game over takes over
constexpr int kEndStep = 4;  // T grows by this per ending frame
constexpr int kEndSetUp = 4;
constexpr int kEndClearField = 1000;
constexpr int kEndLast = 1200;

struct IrisPhase {
    int first, last;  // T of its first and last frame
    int step;         // pixels the disc's radius shrinks per frame
};

constexpr IrisPhase kIrisPhases[] = {
    {4, 296, 7},
    {604, 848, 8},
};

// The phase the disc is closing in at T, or null while it holds.
const IrisPhase *ClosingPhaseAt(int t) {
    for (const IrisPhase &phase : kIrisPhases) {
        if (t >= phase.first && t <= phase.last) return &phase;
    }
    return nullptr;
}

// The actor's rectangle: (position - origin, 2 * origin).
Rectangle Bounds(Actor *actor) {
    Vector2 p = actor->GetPosition();
    Vector2 o = actor->GetOrigin();
    return {p.x - o.x, p.y - o.y, 2.0f * o.x, 2.0f * o.y};
}

// The enemies' current speed in pixels per second: this frame's step over
// this frame's time. A zero frame time (no frame finished yet) has no step to
// divide, so the uncapped curve is shown instead.
float EnemySpeedPerSecond() {
    float step = (float)EnemyStep();
    float frameTime = GetFrameTime();
    if (frameTime > 0.0f) return step / frameTime;
    return (float)((GetTime() - gameplaytimestamp) * 3.0 + 70.0);
}

}  // namespace

void GameplayGameState::Init() {
    game_music = LoadMusicStream(AssetPaths::kGameMusic);
    game_music.looping = true;
    background = LoadTexture(AssetPaths::kBattlefield);
    RegisterActor(new Player());
    gameplaytimestamp = GetTime();
    SetMusicVolume(game_music, 0.2f);
    PlayMusicStream(game_music);
}

void GameplayGameState::Think() {
    UpdateMusicStream(game_music);
    ClearBackground(GREEN);
    DrawTexture(background, 0, 0, WHITE);
    SpawnEnemies();
    RunActors();
    if (losses > 0) {
        RunEnding();  // may switch screens: nothing of this object is touched after it
        return;
    }
    ScoreHits();
    ProcessActors();
    DrawStatus();
    spawntimer++;
}

void GameplayGameState::SpawnEnemies() {
    if (spawntimer < kSpawnEvery) return;
    RegisterActor(new Enemy());
    spawntimer = 0;
}

void GameplayGameState::RunActors() {
    framebullets.clear();
    frameenemies.clear();
    // `actors` only changes in ProcessActors, so the walk is stable.
    for (Actor *actor : actors) {
        actor->Think();
        std::string kind = actor->GetName();
        if (kind == "Bullet") {
            framebullets.push_back(actor);
            if (actor->GetPosition().y <= 0.0f) DeregisterActor(actor);  // still scores this frame
        } else if (kind == "Enemy") {
            frameenemies.push_back(actor);
            if (actor->GetPosition().y >= kBottomLine) {
                losses++;
                losspos = actor->GetPosition();  // with several, the last one walked wins
            }
        }
    }
}

void GameplayGameState::ScoreHits() {
    // A bullet goes on through the remaining enemies after a hit, and a hit
    // enemy stays a target for the remaining bullets: both score.
    for (Actor *shot : framebullets) {
        for (Actor *target : frameenemies) {
            if (!CheckCollisionRecs(Bounds(shot), Bounds(target))) continue;
            target->Die();
            DeregisterActor(shot);
            DeregisterActor(target);
            score++;
        }
    }
}

void GameplayGameState::DrawStatus() {
    DrawTextEx(DefaultFont, TextFormat("Score: %i", score), {0.0f, 25.0f}, kTextSize, 1.0f, WHITE);
    DrawTextEx(DefaultFont, TextFormat("Enemy Speed: %f pixels/s", EnemySpeedPerSecond()), {0.0f, 575.0f},
               kTextSize, 1.0f, WHITE);
}

void GameplayGameState::RunEnding() {
    const int t = endtimer;
    if (t == kEndSetUp) SetUpEnding();
    if (t == kEndClearField) {
        ClearActors();
        globalscore = score;
    }
    if (const IrisPhase *closing = ClosingPhaseAt(t)) {
        RedrawOverlay();
        irisradius -= closing->step;
    }
    if (irisradius < 0 && !voicestarted) StartVoiceLineWhenQuiet();
    if (overlay.id != 0) DrawTexture(overlay.texture, 0, 0, WHITE);
    if (t > kEndLast) {
        FinishEnding();  // switches screens: this object is gone afterwards
        return;
    }
    endtimer += kEndStep;
}

void GameplayGameState::SetUpEnding() {
    overlay = LoadRenderTexture(kScreenWidth, kScreenHeight);
    StopMusicStream(game_music);
    endsound = LoadSound(AssetPaths::kScratchSound);
    PlayIfLoaded(endsound);
    freezeframe = true;
}

void GameplayGameState::RedrawOverlay() {
    if (overlay.id == 0) return;
    // Opaque white minus opaque black leaves a fully transparent disc. The
    // overlay is drawn unflipped, i.e. upside down, so the centre's y is
    // mirrored here to land the disc on the crossing point on screen.
    BeginTextureMode(overlay);
    ClearBackground(BLACK);
    BeginBlendMode(BLEND_SUBTRACT_COLORS);
    DrawCircle((int)losspos.x, (int)(GetScreenHeight() - losspos.y), (float)irisradius, WHITE);
    EndBlendMode();
    EndTextureMode();
}

void GameplayGameState::StartVoiceLineWhenQuiet() {
    // Only the sequence's own sounds can be on the pool now (the field is
    // frozen and nothing is hit), so an idle pool means the scratch is over.
    if (GetSoundsPlaying() > 0) return;
    UnloadSound(endsound);  // the scratch, finished: nothing plays it any more
    endsound = LoadSound(AssetPaths::kSpeakSound2);
    PlayIfLoaded(endsound);
    voicestarted = true;
}

void GameplayGameState::FinishEnding() {
    freezeframe = false;
    StopSoundMulti();
    UnloadSound(endsound);
    endsound = {};
    UnloadRenderTexture(overlay);
    overlay = {};
    SwitchGameState(new EndGameState());
}

void GameplayGameState::Destroy() {
    ClearActors();  // normally already done at T = 1000; this covers a game left early
    globalscore = score;
    freezeframe = false;
    StopSoundMulti();
    StopMusicStream(game_music);
    UnloadMusicStream(game_music);
    UnloadTexture(background);
    // Left over only when the game is left before its ending finished.
    UnloadSound(endsound);
    UnloadRenderTexture(overlay);
}
