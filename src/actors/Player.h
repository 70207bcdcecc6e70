// Player.h -- the actor the user steers along the bottom edge; fires bullets upward.
#pragma once

#include "actors/Actor.h"

class Player : public Actor {
public:
    Player();            // loads its sprites (halved) and shot sound; starts at the left edge
    ~Player() override;  // unloads both sprites and the sound

    std::string GetName() override;  // "Player"
    void Think() override;           // unless frozen: draw, move and fire (keys and pads: app/Controls.h)

private:
    void Move();                   // right first, then left, each under its own bound
    void Fire();                   // bullet 50 px above the centre, pitched shot sound
    void CoolDown(bool fireHeld);  // one cooldown step: fire held -1 per frame, released -2

    Texture2D grintexture = {};
    Sound shotsound = {};
    int cooldown = 0;  // frames until the next shot; 0 = ready
};
