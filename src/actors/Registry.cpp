// Registry.cpp -- deferred addition and removal of actors.
//
// An actor that ProcessActors takes out of `actors` is deleted right there:
// nothing refers to it afterwards, and a long game would otherwise keep every
// bullet and every enemy ever spawned. A removal request for an actor that is
// not live (or that an earlier request already removed) finds nothing and
// deletes nothing, so double requests are harmless.
#include "actors/Registry.h"

#include <algorithm>
#include <unordered_set>

#include "actors/Actor.h"
#include "app/globals.h"

namespace {

// Removes every entry equal to `actor`; true when there was one.
bool RemoveLive(Actor *actor) {
    auto kept = std::remove(actors.begin(), actors.end(), actor);
    bool found = kept != actors.end();
    actors.erase(kept, actors.end());
    return found;
}

}  // namespace

void RegisterActor(Actor *actor) {
    if (actor != nullptr) pending_actors.push_back(actor);
}

void DeregisterActor(Actor *actor) {
    if (actor != nullptr) dereg_pending_actors.push_back(actor);
}

void ProcessActors() {
    actors.insert(actors.end(), pending_actors.begin(), pending_actors.end());
    pending_actors.clear();
    for (Actor *actor : dereg_pending_actors) {
        if (actor != nullptr && RemoveLive(actor)) delete actor;
    }
    dereg_pending_actors.clear();
}

void ClearActors() {
    // The same actor may sit in a list twice (registered twice); delete it once.
    std::unordered_set<Actor *> doomed(actors.begin(), actors.end());
    doomed.insert(pending_actors.begin(), pending_actors.end());
    actors.clear();
    pending_actors.clear();
    dereg_pending_actors.clear();
    for (Actor *actor : doomed) delete actor;
}
