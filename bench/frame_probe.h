// frame_probe.h -- watching another program's window on the X server.
// Kept apart from raylib.h: Xlib uses some of the same names.
#pragma once

// Waits until a top-level window titled `title` shows a pure green (0, 255, 0)
// pixel in its top-left 200 x 24 corner, where the game's first frame writes
// "Loading...". False after `seconds` or without a display.
bool WaitForGreenLoadingLine(const char *title, double seconds);
