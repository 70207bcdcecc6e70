// StartGameState.cpp -- the boot screen.
#include "states/StartGameState.h"

void StartGameState::Init() {}
void StartGameState::Think() {}
void StartGameState::Destroy() {}
