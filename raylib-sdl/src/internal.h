/*
 * internal.h -- state and helpers shared by the layer's source files.
 *
 * Programs never see this: they talk to raylib.h only. Everything here lives
 * on the main thread, as raylib's own state does.
 */
#ifndef RAYLIB_SDL_INTERNAL_H
#define RAYLIB_SDL_INTERNAL_H

#include <SDL.h>
#include <raylib.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace rlsdl {

// Window and renderer ---------------------------------------------------------
struct Window {
    SDL_Window *window = nullptr;      // null until InitWindow succeeds
    SDL_Renderer *renderer = nullptr;  // SDL's software renderer unless SDL_RENDER_DRIVER says otherwise
    bool composedBlends = false;       // the renderer takes SDL_ComposeCustomBlendMode modes (GL does)
    bool software = false;             // SDL's software renderer
    SDL_Texture *canvas = nullptr;     // software renderer, fullscreen: the picture before scaling
    int width = 0;                     // drawing pixels, as asked of InitWindow
    int height = 0;
    bool closeRequested = false;  // close button, exit key or SIGINT
    bool minimised = false;
    bool fullscreen = false;
    int exitKey = KEY_ESCAPE;
};
Window &Win();                                         // the one window
bool Ready();                                          // window and renderer are usable
void Warn(const char *fmt, ...);                       // one "WARNING: ..." line on stdout
bool HasExtension(const char *path, const char *ext);  // path ends in ext (".ogg"), any case
void PinGraphicsDrivers();  // ASan builds on GL: keep the driver loaded to exit (sanitizer_pins.cpp)

// Events and input ------------------------------------------------------------
// One row of a table between SDL's numbers and raylib's (keys, mouse and pad
// buttons); each table is read both ways, so the two directions cannot drift.
struct CodePair {
    int sdl;
    int raylib;
};
template <size_t N>
int RaylibCode(const CodePair (&table)[N], int sdl, int none) {
    for (const CodePair &p : table) {
        if (p.sdl == sdl) return p.raylib;
    }
    return none;
}
template <size_t N>
int SdlCode(const CodePair (&table)[N], int raylib, int none) {
    for (const CodePair &p : table) {
        if (p.raylib == raylib) return p.sdl;
    }
    return none;
}

// Keys, mouse buttons and pad buttons alike: held now, and held at the
// previous frame's poll, which gives the went-down and went-up edges.
template <int N>
class ButtonStates {
public:
    void Set(int i, bool down) { now_[i] = down; }
    void NewFrame() { std::copy(now_, now_ + N, before_); }
    bool Down(int i) const { return now_[i]; }
    bool Pressed(int i) const { return now_[i] && !before_[i]; }
    bool Released(int i) const { return !now_[i] && before_[i]; }

private:
    bool now_[N] = {};
    bool before_[N] = {};
};

void InputNewFrame();                       // previous <- current, empty the key queue
void InputHandleEvent(const SDL_Event &e);  // key, mouse and window events
void PollEvents();                          // InputNewFrame + drain SDL's queue
void InputReset();                          // forget every held key and button
int KeyFromScancode(SDL_Scancode code);     // raylib key code, 0 when unmapped
SDL_Scancode ScancodeFromKey(int key);      // SDL scancode, UNKNOWN when unmapped

// Gamepads (gamepad.cpp) ------------------------------------------------------
void GamepadsStart();     // SDL's game controllers on; pads already plugged in arrive as events
void GamepadsStop();      // close every pad (and test pad), controllers off
void GamepadsNewFrame();  // previous <- current button state
void GamepadHandleEvent(const SDL_Event &e);  // controller added, removed, button, axis

// Timing ----------------------------------------------------------------------
void ClockStart();     // GetTime() counts from here
void ClockEndFrame();  // wait out the frame (real clock) or step it (manual clock)

// Drawing state ---------------------------------------------------------------
struct Blend {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;  // what SDL blends with, when !byLayer
    bool byLayer = false;                     // SDL cannot give raylib's pixels: ComposeByLayer
};
SDL_BlendMode AlphaBlend();         // raylib's alpha mode, colour and alpha alike (composed)
Blend BlendFor(bool opaqueSource);  // blend for a draw in the current mode on the current target
int CurrentBlendMode();             // BLEND_ALPHA or BLEND_SUBTRACT_COLORS
void ResetDrawState();              // alpha mode, window target
void ProbeBlends();                 // after the renderer opens: does it take composed modes?

// Blending done by the layer (compose.cpp) --------------------------------------
// `draw` issues its SDL calls unblended; they land in a scratch target and are
// blended from there into the current target within `box`, in the current mode.
// shapeAlpha >= 0: a solid shape drawn opaque, whose real alpha this is.
void ComposeByLayer(SDL_Rect box, int shapeAlpha, const std::function<void()> &draw);
void ReleaseComposeScratch();  // before the renderer goes away

// Textures --------------------------------------------------------------------
// Texels are kept as 32-bit ARGB, the window's own order on common displays:
// SDL's software renderer then blends and copies them without reordering
// bytes (RGBA byte order costs it a swizzle per pixel). GL takes either.
constexpr Uint32 kTexelFormat = SDL_PIXELFORMAT_ARGB8888;
struct TextureEntry {
    SDL_Texture *texture = nullptr;  // null = unloaded
    int width = 0;
    int height = 0;
    bool renderTarget = false;  // stored bottom-up as far as callers can tell
    bool opaque = false;        // every texel has alpha 255
    // Software renderer: a static texture's texels once it has been drawn
    // scaled or turned (up to a cap, see compose.cpp), as kTexelFormat.
    std::vector<Uint32> texels;
};
TextureEntry *FindTexture(unsigned int id);  // null for 0, unknown or unloaded ids
void UnloadAllTextures();                    // before the renderer goes away
void SetTargetTexture(SDL_Texture *target);  // null = the window
SDL_Texture *CurrentTarget();                // null = the window
SDL_Texture *DrawingSurface();               // what SDL draws into: the target, else the canvas, else null
void RestoreTarget();                        // SDL's target back to DrawingSurface() after a detour

// Point-sampled quads on the software renderer (compose.cpp) -------------------
// One DrawTexturePro copy as GL draws it: `src` in SDL's rows (render textures
// already turned the right way up), mirrored as flipX/flipY say, onto `dest`
// moved by -origin and turned by `rotation` degrees about (dest.x, dest.y).
struct Quad {
    Rectangle src;
    bool flipX, flipY;
    Rectangle dest;
    Vector2 origin;
    float rotation;
};
// The quad resampled into whole pixels: each pixel whose centre lies inside
// takes the texel under that centre, the rest stay transparent. Returns the
// patch texture to copy 1:1 from (0, 0) to *box, or null when it covers nothing.
SDL_Texture *PointSampledPatch(TextureEntry &entry, const Quad &quad, SDL_Rect *box);
size_t PatchBytesKept();  // the patch texture and its staging, for a test hook
// Texels of `region` (clipped to the texture) read back unblended, as kTexelFormat.
bool ReadRegion(const TextureEntry &entry, const SDL_Rect &region, Uint32 format, void *out);

// Fullscreen (fullscreen.cpp) --------------------------------------------------
void PresentCanvas();  // EndDrawing: the canvas, when there is one, scaled onto the window
void DropCanvas();     // before the renderer goes away

// Frame capture ---------------------------------------------------------------
void CaptureFrame();   // read the window back before it is presented, when enabled
long ScreenshotDue();  // counts a presented frame; its number when RLSDL_SCREENSHOT_DIR wants it, else -1
// Queues a frame's RGBA8 pixels, written as PNG by the screenshot thread.
void SaveScreenshot(long frame, std::vector<unsigned char> rgba, int width, int height);

// Images ----------------------------------------------------------------------
int BytesPerPixel(int format);               // 0 for formats the layer cannot handle
unsigned char *ToRGBA8(const Image &image);  // malloc'd copy as RGBA8, null on failure

}  // namespace rlsdl

#endif  // RAYLIB_SDL_INTERNAL_H
