// EndGameState.cpp -- game over: final and best score, the high-score file, back to the menu.
#include "states/EndGameState.h"

void EndGameState::Init() {}
void EndGameState::Think() {}
void EndGameState::Destroy() {}
