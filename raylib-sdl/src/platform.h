/*
 * platform.h -- what the layer asks of the platform it runs on: how it
 * waits, how its sound output is let out, how pads are read.
 *
 * One small file per platform defines these (src/platform/desktop.cpp for
 * Linux and Windows, src/platform/web.cpp for the browser); CMake picks the
 * file, so the rest of the layer is the same source everywhere.
 */
#ifndef RAYLIB_SDL_PLATFORM_H
#define RAYLIB_SDL_PLATFORM_H

namespace rlsdl {

// clang-format off

// Sound: the browser holds a page's output until a gesture, and a phone may hold it again later.
void PlatformAudioOpened(void (*moveOn)(int ms));      // the output device opened; while it is held, moveOn(ms) is called with the time gone by
void PlatformAudioClosing();                           // the device is about to close: moveOn is never called again

// Pads: true where a stick's first move sends no event, so the layer reads every pad's axes each frame.
bool PlatformPadAxesNeedReading();

// Waits.
void PlatformSleep(double seconds);                     // a wait asked for (WaitTime); 0 or less returns at once
void PlatformFrameWait(double seconds, double period);  // the pacing's wait: `seconds` to the deadline, frames `period` apart (0: unpaced)

// clang-format on

}  // namespace rlsdl

// Files the program's host is still bringing in -------------------------------
// In the browser the page downloads the program's data while it runs, and
// keeps a table of the files still on their way and of those whose download
// failed; elsewhere every file is simply as the disk says (tests may mark
// some with TestFileArrival).
namespace rlsdl {

enum class Arrival { kAsOnDisk, kOnItsWay, kLost };

Arrival PlatformFileArrival(const char *path);  // a relative path is taken from the working folder

}  // namespace rlsdl

#endif  // RAYLIB_SDL_PLATFORM_H
