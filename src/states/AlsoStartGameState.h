// AlsoStartGameState.h -- the credits splash: two credit pictures, skippable with a key or a click.
#pragma once

#include <raylib.h>

#include <cstdint>

#include "states/GameState.h"

class AlsoStartGameState : public GameState {
public:
    void Init() override;     // load the first picture
    void Think() override;    // draw; second picture at frame 200, menu at 600; a press skips 201 frames
    void Destroy() override;  // release the picture shown last

    int32_t framecounter = 0;      // frames shown so far, skips included
    Texture2D madebytexture = {};  // the picture being shown
};
