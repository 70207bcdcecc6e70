// Registry.h -- the live actors and the queues that change them.
//
// Actors join and leave only through the queues; ProcessActors applies both
// once per frame, so the gameplay screen can walk `actors` while actors spawn
// bullets and hits remove them. The lists themselves live in app/globals.h.
#pragma once

class Actor;

void RegisterActor(Actor *actor);    // queue for addition (null ignored)
void DeregisterActor(Actor *actor);  // queue for removal (null ignored)
void ProcessActors();                // add the queued, then remove and delete the queued
void ClearActors();                  // delete every live and pending actor once, empty all three lists
