// GameplayGameState.cpp -- the game itself: spawning, the actor pass, hits, score and the ending sequence.
#include "states/GameplayGameState.h"

void GameplayGameState::Init() {}
void GameplayGameState::Think() {}
void GameplayGameState::Destroy() {}
