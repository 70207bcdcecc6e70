// GameState.cpp -- base screen behaviour and the screen switch.
#include "states/GameState.h"

#include "app/globals.h"

void GameState::Init() { initialized = true; }
void GameState::Think() {}
void GameState::Destroy() {}

void SwitchGameState(GameState *next) {
    if (gs != nullptr) {
        gs->Destroy();  // gs still points at the old screen while it releases
        delete gs;
    }
    gs = next;
    if (next != nullptr) next->Init();  // gs already points at the new screen
}
