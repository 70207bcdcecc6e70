// boot_teardown.h -- undoing what the boot screen sets up, for tests and
// benchmarks that boot more than once in one process. The game itself never
// does: it boots once and exits.
#pragma once

void StopNetworkThread();    // raises `quitting`, joins and deletes `netthrd` (if any), lowers it again
void ReleaseSharedAssets();  // stops the sound pool; unloads the fonts, sprites and sounds; clears their
                             // handles
