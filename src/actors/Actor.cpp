// Actor.cpp -- the base behaviour every actor inherits.
#include "actors/Actor.h"

Actor::~Actor() = default;

Vector2 Actor::GetPosition() { return position; }
Vector2 Actor::GetOrigin() { return origin; }
float Actor::GetRotation() { return rotation; }
void Actor::Die() {}
void Actor::Think() {}
