// Bullet.h -- the player's shot: flies straight up at 400 px/s.
#pragma once

#include "actors/Actor.h"

class Bullet : public Actor {
public:
    explicit Bullet(Vector2 start);  // centred on `start`, sprite = the shared `bullet`
    ~Bullet() override = default;    // the sprite is shared: nothing to release

    std::string GetName() override;  // "Bullet"
    void Think() override;           // draw where it stands, then move up (nothing while frozen)
};
