// Enemy.h -- the falling target: random x above the top edge, ever faster fall,
// two alternating sprites, an occasional voice line, death sounds when hit.
#pragma once

#include "actors/Actor.h"

class Enemy : public Actor {
public:
    Enemy();                      // random x (whole sprite inside the window), centre at y = -100
    ~Enemy() override = default;  // sprites and sounds are shared: nothing to release

    std::string GetName() override;  // "Enemy"
    void Think() override;           // draw; unless frozen: animate, maybe speak, fall
    void Die() override;             // a death sound, sometimes a curse on top

private:
    void Animate();  // flip sprites every 30 frames; a voice chance on each flip to texture2
    void Fall();     // step = frame time * (3 t + 70), at most 13 px

    Texture2D texture2 = {};
    int frames = 0;          // frames lived, frozen ones not counted
    bool alternate = false;  // true while texture2 shows
};

// The enemies' fall step for this frame: frame time * (3 t + 70) pixels, t the
// seconds since the game started, capped at 13 pixels.
double EnemyStep();
