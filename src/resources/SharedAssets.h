// SharedAssets.h -- the fonts, sprites and sounds every screen shares, held
// in the globals of app/globals.h, and the two small routines the game's
// loaders share: halving a sprite and playing a sound only if it loaded.
//
// The boot screen loads the shared assets once and the game never releases
// them: they live as long as the process. Only tests and benchmarks that boot
// more than once in one process release them again.
#pragma once

#include <raylib.h>

// Loading and releasing (the globals of app/globals.h)
void LoadSharedAssets();     // both fonts, then logs "Initialized Fonts!"; the sprites (bullet halved); the
                             // sounds at their volumes. A file that fails to load leaves its handle empty
void ReleaseSharedAssets();  // tests only: stop the voice pool, unload everything above, clear the handles

// Shared by the loaders
Texture2D HalveTexture(Texture2D texture);  // a copy at half the size (integer halves); releases the
                                            // original. An empty texture stays empty
void PlayIfLoaded(Sound sound);             // PlaySoundMulti, unless the sound failed to load
