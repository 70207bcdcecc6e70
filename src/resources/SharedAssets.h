// SharedAssets.h -- the fonts, sprites and sounds every screen shares, held
// in the globals of app/globals.h, and the two small routines the game's
// loaders share: halving a sprite and playing a sound only if it loaded.
//
// The boot screen loads the shared assets once and the game never releases
// them: they live as long as the process. Only tests and benchmarks that boot
// more than once in one process release them again.
#pragma once

#include <raylib.h>

void LoadSharedAssets();     // both fonts (then logs "Initialized Fonts!"), enemy and bullet sprites, enemy
                             // sounds at their volumes; the bullet halved. A file that fails stays empty
void ReleaseSharedAssets();  // stop the voice pool, unload every shared asset and clear its handle (tests
                             // only)

Texture2D HalveTexture(Texture2D texture);  // a copy at half the size (integer halves); the original is
                                            // released. An empty texture stays empty
void PlayIfLoaded(Sound sound);             // PlaySoundMulti, unless the sound failed to load
