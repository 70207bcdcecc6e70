// Enemy.cpp -- the falling target.
//
// The fall speed depends on the game's age, not the enemy's: every enemy on
// screen steps the same distance in a frame. All enemy sounds go through the
// multi-voice pool so that deaths and voice lines overlap instead of cutting
// one another off.
#include "actors/Enemy.h"

#include "app/globals.h"
#include "app/window.h"
#include "resources/SharedAssets.h"

namespace {

constexpr float kSpawnY = -100.0f;
constexpr int kFlipFrames = 30;
constexpr double kMaxStep = 13.0;  // pixels per frame

}  // namespace

double EnemyStep() {
    double step = GetFrameTime() * ((GetTime() - gameplaytimestamp) * 3.0 + 70.0);
    return step > kMaxStep ? kMaxStep : step;
}

Enemy::Enemy() {
    name = "Enemy";
    texture = enemy;
    texture2 = enemy2;
    origin = {texture.width * 0.5f, texture.height * 0.5f};
    int margin = (int)origin.x;
    position = {(float)GetRandomValue(margin, kScreenWidth - margin), kSpawnY};
}

std::string Enemy::GetName() { return name; }

void Enemy::Think() {
    DrawTexture(alternate ? texture2 : texture, (int)(position.x - origin.x), (int)(position.y - origin.y),
                WHITE);
    if (freezeframe) return;
    Animate();
    frames++;
    Fall();
}

void Enemy::Animate() {
    if (frames % kFlipFrames != 0) return;
    if (alternate) {
        alternate = false;
        return;
    }
    alternate = true;
    if (GetRandomValue(0, 100) > 84) PlayIfLoaded(GetRandomValue(0, 1) == 1 ? speak1 : speak2);
}

void Enemy::Fall() {
    position.y = (float)(position.y + EnemyStep());  // summed in double, stored as float
}

void Enemy::Die() {
    PlayIfLoaded(GetRandomValue(0, 1) == 1 ? death2 : death1);
    if (GetRandomValue(0, 100) > 89) PlayIfLoaded(sc);
}
