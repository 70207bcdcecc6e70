// window.cpp -- the window, the renderer and the frame bracket (fullscreen: fullscreen.cpp).
#include <time.h>

#include <cstdarg>
#include <cstdio>

#include "internal.h"

namespace rlsdl {

Window &Win() {
    static Window window;
    return window;
}

bool Ready() { return Win().renderer != nullptr; }

void Warn(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::fputs("WARNING: ", stdout);
    std::vfprintf(stdout, fmt, args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    va_end(args);
}

}  // namespace rlsdl

using namespace rlsdl;

namespace {

// SDL's software renderer by default: on machines without a GPU it costs a
// fraction of any GL driver in time and memory, and it needs no GL at all.
// Without framebuffer acceleration off, SDL would back the window surface
// with a GL renderer of its own and load the driver anyway. SDL's own
// SDL_RENDER_DRIVER (e.g. "opengl") still picks another renderer: a hint set
// here never overrides the environment. Batching must be asked for once a
// driver is named.
void SetRendererHints() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

// A GL renderer wants a GL window from the start (SDL would otherwise
// recreate the window for it); the software one must not have one.
Uint32 WindowFlags() {
    const char *driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool gl = driver && SDL_strncasecmp(driver, "opengl", 6) == 0;
    return SDL_WINDOW_SHOWN | (gl ? SDL_WINDOW_OPENGL : 0);
}

bool OpenWindow(int width, int height, const char *title) {
    Window &w = Win();
    w.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, WindowFlags());
    if (!w.window) return false;
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!w.renderer) {
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        return false;
    }
    // Drawing always happens at the size asked for here; in fullscreen SDL
    // scales and letterboxes that picture and maps mouse coordinates back into it.
    SDL_RenderSetLogicalSize(w.renderer, width, height);
    return true;
}

}  // namespace

extern "C" {

void InitWindow(int width, int height, const char *title) {
    Window &w = Win();
    if (Ready()) {
        Warn("WINDOW: InitWindow called twice, keeping the open window");
        return;
    }
    w = Window{};
    w.width = width;
    w.height = height;
    SetRandomSeed(static_cast<unsigned int>(time(nullptr)));
    if (width <= 0 || height <= 0) {
        Warn("WINDOW: cannot open a %d x %d window", width, height);
        return;
    }
    SetRendererHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Warn("WINDOW: could not start SDL video: %s", SDL_GetError());
        return;
    }
    if (!OpenWindow(width, height, title)) {
        Warn("WINDOW: could not open the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    PinGraphicsDrivers();
    ResetDrawState();
    ProbeBlends();
    SDL_RendererInfo info;
    w.software = SDL_GetRendererInfo(w.renderer, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
    InputReset();
    GamepadsStart();
    ClockStart();
}

void CloseWindow(void) {
    Window &w = Win();
    if (!Ready()) return;
    GamepadsStop();
    UnloadAllTextures();
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    w.renderer = nullptr;
    w.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    InputReset();
}

bool IsWindowReady(void) { return Ready(); }

// Minimised: wait (not spin) for events until the window comes back.
bool WindowShouldClose(void) {
    Window &w = Win();
    if (!Ready()) return true;
    while (w.minimised && !w.closeRequested) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) InputHandleEvent(e);
    }
    return w.closeRequested;
}

bool IsWindowFullscreen(void) { return Win().fullscreen; }

int GetScreenWidth(void) { return Win().width; }
int GetScreenHeight(void) { return Win().height; }
int GetRenderWidth(void) { return Win().width; }
int GetRenderHeight(void) { return Win().height; }

void SetExitKey(int key) { Win().exitKey = key; }

void BeginDrawing(void) {}

// Present, then wait out the frame, then poll: input seen by the next frame is
// as fresh as it can be.
void EndDrawing(void) {
    if (!Ready()) return;
    if (CurrentTarget() != nullptr) SetTargetTexture(nullptr);
    PresentCanvas();
    CaptureFrame();
    SDL_RenderPresent(Win().renderer);
    RestoreTarget();  // back to the canvas, if the window has one
    ClockEndFrame();
    PollEvents();
}

}  // extern "C"
