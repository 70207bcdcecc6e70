// StartGameState.h -- the boot screen: checks the data, loads the shared assets,
// starts the network service and fades its loading text out.
#pragma once

#include <raylib.h>

#include "states/GameState.h"

class StartGameState : public GameState {
public:
    void Init() override;     // data check, every shared font/sprite/sound, network start, chime
    void Think() override;    // the loading lines, fading; hands over to the credits splash
    void Destroy() override;  // nothing: the shared assets live for the whole run

    Color textcolor = {0, 255, 0, 255};  // fading lines; its alpha is the fade counter
    bool loaded = false;                 // Init got through; Think draws nothing until then
};

bool BootDataIncomplete();  // the boot screen's data check found a required file missing this run
void StopNetworkThread();   // raise `quitting`, join and delete the network thread (if any), lower `quitting`
