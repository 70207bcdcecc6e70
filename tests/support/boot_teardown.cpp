// boot_teardown.cpp -- the network thread stopped and the shared assets released.
#include "boot_teardown.h"

#include <raylib.h>

#include <thread>

#include "app/globals.h"

void StopNetworkThread() {
    if (netthrd == nullptr) return;
    // Raised before the join, which blocks until the thread's function returns.
    quitting = true;
    netthrd->join();
    delete netthrd;
    netthrd = nullptr;
    // Lowered only after the join, so that a later boot starts with it false.
    quitting = false;
}

void ReleaseSharedAssets() {
    // Playback stops before the sounds below are unloaded.
    StopSoundMulti();
    for (Font *font : {&ocra, &DefaultFont}) {
        if (font->texture.id != 0) UnloadFont(*font);
        *font = Font{};
    }
    for (Texture2D *texture : {&bullet, &enemy, &enemy2}) {
        UnloadTexture(*texture);
        *texture = Texture2D{};
    }
    for (Sound *sound : {&death1, &death2, &speak1, &speak2, &sc}) {
        UnloadSound(*sound);
        *sound = Sound{};
    }
}
