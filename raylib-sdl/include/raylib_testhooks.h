/*
 * raylib_testhooks.h -- test-only controls of the raylib-sdl layer.
 *
 * Only tests and benchmarks include this; programs never do. The hooks let a
 * test run the real window and mixer deterministically: a manual clock, input
 * injected through the same event path as real input (SDL's virtual pads for
 * gamepads), a read-back of the last presented frame, and an offline audio mix.
 */
#ifndef RAYLIB_TESTHOOKS_H
#define RAYLIB_TESTHOOKS_H

#include "raylib.h"

#ifdef __cplusplus
extern "C" {
#endif

// clang-format off

// Clock ----------------------------------------------------------------------
void TestUseManualClock(double frameSeconds);  // from now on EndDrawing never sleeps; each frame lasts frameSeconds, or its WaitTimes if longer
void TestUseRealClock(void);                   // back to the real clock and real waits
void TestSetTime(double seconds);              // set GetTime() (manual clock only)
void TestAdvanceTime(double seconds);          // move GetTime() forward (manual clock only)

// Input: queued as SDL events, seen after the next EndDrawing's poll -----------
void TestKeyDown(int key);                    // press a raylib key code
void TestKeyUp(int key);                      // release a raylib key code
void TestMouseMove(int x, int y);             // move the mouse, window pixels (from then on the real pointer is ignored)
void TestMouseButton(int button, bool down);  // press or release a mouse button (likewise)
void TestPollInput(void);                     // process queued events now, as EndDrawing does
void TestReleaseAllInput(void);               // release every key and button

// Gamepads: SDL virtual pads, seen through the same events as real ones -------------
// Changes are seen after the next EndDrawing's poll (or TestPollInput).
int TestPadAttach(const char *name, bool mapped);       // plug in a pad (mapped: SDL knows it); handle, or -1
void TestPadDetach(int handle);                         // unplug it
void TestPadButton(int handle, int button, bool down);  // a raylib GAMEPAD_BUTTON_*; the *_TRIGGER_2 pull a trigger
void TestPadAxis(int handle, int axis, float value);    // a raylib GAMEPAD_AXIS_*, -1..1 as it should read
const char *TestPadGuid(int handle);                    // SDL's GUID string, for a mapping line of an unmapped pad

// Frames -------------------------------------------------------------------------
void TestCaptureFrames(bool on);                              // keep a copy of each presented frame (off by default)
const unsigned char *TestLastFrame(int *width, int *height);  // RGBA8 rows, top row first; NULL before any capture
Color TestFramePixel(int x, int y);                           // one pixel of the last captured frame (BLANK outside)
bool TestSaveFramePNG(const char *fileName);                  // write the last captured frame as PNG

// Scaled copies: what the software renderer keeps between draws to resample
// textures drawn scaled or turned (other renderers keep nothing: 0) --------------
long TestResampleBytesKept(void);                     // texels kept of every texture, plus the patch
void TestResamplePatchSize(int *width, int *height);  // the patch texture's size, 0 x 0 before any

// Audio --------------------------------------------------------------------------
void TestAudioOffline(bool on);             // detach the mixer from the device: only TestAudioMix advances it
void TestAudioMix(float *out, int frames);  // mix `frames` stereo frames (2 floats each) into out
int TestAudioSampleRate(void);              // mixer rate in frames per second
float TestAudioLimiterThreshold(void);      // loudest |sample| the mix lets out; louder sums are turned down to it
int TestAudioDelayFrames(void);             // frames the mix comes out behind the voices and streams

// Files on their way: what the browser build sees while the page is still
// downloading a file, played on any platform ------------------------------------
void TestFileArrival(const char *path, int arrival);  // 1: on its way (not in the folder yet), 2: lost (its download failed), 0: as the disk says again

// clang-format on

#ifdef __cplusplus
}
#endif

#endif  // RAYLIB_TESTHOOKS_H
