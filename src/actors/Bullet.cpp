// Bullet.cpp -- the player's shot. The gameplay screen decides when it ends
// (top edge or a hit); the bullet only draws itself and climbs.
#include "actors/Bullet.h"

#include "app/globals.h"

namespace {
constexpr float kBulletSpeed = 400.0f;  // pixels per second, upward
}

Bullet::Bullet(Vector2 start) {
    name = "Bullet";
    texture = bullet;
    position = start;
    origin = {texture.width * 0.5f, texture.height * 0.5f};
}

std::string Bullet::GetName() { return name; }

void Bullet::Think() {
    if (freezeframe) return;
    DrawTexture(texture, (int)(position.x - origin.x), (int)(position.y - origin.y), WHITE);
    position.y -= GetFrameTime() * kBulletSpeed;
}
