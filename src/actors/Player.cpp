// Player.cpp -- movement, the fire rhythm and the shot.
//
// Holding a fire key gives a shot every 20 frames; with the keys released the
// cooldown drains twice as fast, so tapping is rewarded. The bounds are tested
// before the move, so the sprite may cross them by one step; on the right the
// bound is a quarter sprite past the edge, which lets the gun reach the corner.
#include "actors/Player.h"

#include "actors/Bullet.h"
#include "actors/Registry.h"
#include "app/Controls.h"
#include "app/globals.h"
#include "app/window.h"
#include "resources/AssetPaths.h"
#include "resources/SharedAssets.h"

namespace {

constexpr float kPlayerSpeed = 450.0f;  // pixels per second
constexpr int kCooldownFrames = 20;
constexpr float kMuzzleOffset = 50.0f;  // bullets start this far above the centre

}  // namespace

Player::Player() {
    name = "Player";
    shotsound = LoadSound(AssetPaths::kShotSound);
    texture = HalveTexture(LoadTexture(AssetPaths::kPlayerSprite));  // drawn at half the sprite's size
    grintexture = HalveTexture(LoadTexture(AssetPaths::kPlayerGrinSprite));
    float w = (float)texture.width;
    float h = (float)texture.height;
    origin = {w * 0.5f, h * 0.5f};
    position = {w * 0.5f, 650.0f - h};
}

Player::~Player() {
    UnloadTexture(texture);
    UnloadTexture(grintexture);
    UnloadSound(shotsound);
}

std::string Player::GetName() { return name; }

void Player::Think() {
    if (freezeframe) return;
    DrawTexture(cooldown > 0 ? grintexture : texture, (int)(position.x - origin.x),
                (int)(position.y - origin.y), WHITE);
    Move();
    bool fireHeld = Controls::FireHeld();
    if (fireHeld && cooldown == 0) Fire();
    CoolDown(fireHeld);
}

void Player::Move() {
    float step = GetFrameTime() * kPlayerSpeed;
    if (Controls::RightHeld() && position.x <= kScreenWidth - 0.5f * origin.x) position.x += step;
    if (Controls::LeftHeld() && position.x >= origin.x) position.x -= step;
}

void Player::Fire() {
    RegisterActor(new Bullet({position.x, position.y - kMuzzleOffset}));
    cooldown = kCooldownFrames;
    SetSoundPitch(shotsound, GetRandomValue(70, 90) / 100.0f);
    PlaySound(shotsound);
}

void Player::CoolDown(bool fireHeld) {
    if (cooldown <= 0) return;
    cooldown--;
    if (!fireHeld && cooldown > 0) cooldown--;
}
