// MainMenuGameState.cpp -- the main menu: start a game, the multiplayer page and the versus lobby.
#include "states/MainMenuGameState.h"

void MainMenuGameState::Init() {}
void MainMenuGameState::Think() {}
void MainMenuGameState::Destroy() {}
