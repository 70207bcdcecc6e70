// AlsoStartGameState.cpp -- the credits splash: two credit pictures, skippable with a key or a click.
#include "states/AlsoStartGameState.h"

void AlsoStartGameState::Init() {}
void AlsoStartGameState::Think() {}
void AlsoStartGameState::Destroy() {}
