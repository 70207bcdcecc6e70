// fullscreen.cpp -- ToggleFullscreen: the window's picture scaled over the whole display.
//
// Fullscreen is a request to the window manager. On an X server without one
// (Xvfb, a bare kiosk session) nobody answers it: SDL then believes the window
// covers the display while the real window, and the GL surface with it, keep
// their size, and the picture comes out clipped. So where no window manager
// runs, the layer makes the window borderless and moves and sizes it over the
// display itself; an unmanaged X window takes such requests as they are.
// Either way SDL's logical size scales the picture (letterboxed when the
// display's shape differs) and maps mouse coordinates back to drawing pixels.
//
// SDL's software renderer scales every single draw, and a scaled blended copy
// is its slowest path. So there the frame is drawn at the window's size into a canvas
// texture, and EndDrawing scales the whole picture onto the window in one
// unblended copy. The bars around it are cleared when the output changes
// size; nothing else draws there.
#include "internal.h"
#include "window_manager.h"

namespace {

struct Manual {
    bool active = false;  // fullscreen done by hand (no window manager)
    int x = 0, y = 0;     // where the window was before
};

Manual &M() {
    static Manual manual;
    return manual;
}

bool EnterByHand(rlsdl::Window &w) {
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(w.window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return false;
    SDL_GetWindowPosition(w.window, &M().x, &M().y);
    SDL_SetWindowBordered(w.window, SDL_FALSE);
    SDL_SetWindowPosition(w.window, bounds.x, bounds.y);
    SDL_SetWindowSize(w.window, bounds.w, bounds.h);
    SDL_RaiseWindow(w.window);
    M().active = true;
    return true;
}

void LeaveByHand(rlsdl::Window &w) {
    SDL_SetWindowSize(w.window, w.width, w.height);
    SDL_SetWindowPosition(w.window, M().x, M().y);
    SDL_SetWindowBordered(w.window, SDL_TRUE);
    M().active = false;
}

bool Enter(rlsdl::Window &w) {
    M().active = false;
    if (!rlsdl::HaveWindowManager(w.window)) return EnterByHand(w);
    return SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool Leave(rlsdl::Window &w) {
    if (M().active) {
        LeaveByHand(w);
        return true;
    }
    if (SDL_SetWindowFullscreen(w.window, 0) != 0) return false;
    SDL_SetWindowSize(w.window, w.width, w.height);  // some managers keep the display's size
    return true;
}

struct CanvasState {
    int outputW = 0, outputH = 0;  // window size the bars were last cleared for
};

CanvasState &CS() {
    static CanvasState state;
    return state;
}

void MakeCanvas(rlsdl::Window &w) {
    if (!w.software || w.canvas) return;
    // In the window's own format the final copy is a plain stretch, SDL's
    // fastest scaled path; with any other format it converts every pixel.
    w.canvas = SDL_CreateTexture(w.renderer, SDL_GetWindowPixelFormat(w.window), SDL_TEXTUREACCESS_TARGET,
                                 w.width, w.height);
    if (!w.canvas) {
        rlsdl::Warn("WINDOW: no canvas for fullscreen, scaling each draw instead: %s", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(w.canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(w.canvas, SDL_ScaleModeNearest);
    CS() = CanvasState{};
    rlsdl::RestoreTarget();
}

}  // namespace

namespace rlsdl {

void DropCanvas() {
    Window &w = Win();
    if (!w.canvas) return;
    SDL_DestroyTexture(w.canvas);
    w.canvas = nullptr;
    RestoreTarget();
}

void PresentCanvas() {
    Window &w = Win();
    if (!w.canvas) return;
    SDL_SetRenderTarget(w.renderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
    if (outW != CS().outputW || outH != CS().outputH) {
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        CS().outputW = outW, CS().outputH = outH;
    }
    SDL_RenderCopy(w.renderer, w.canvas, nullptr, nullptr);
    // The next frame draws into the canvas again (CaptureFrame and present
    // see the window meanwhile).
}

}  // namespace rlsdl

extern "C" {

void ToggleFullscreen(void) {
    rlsdl::Window &w = rlsdl::Win();
    if (!rlsdl::Ready()) return;
    bool ok = w.fullscreen ? Leave(w) : Enter(w);
    if (!ok) {
        rlsdl::Warn("WINDOW: could not switch fullscreen: %s", SDL_GetError());
        return;
    }
    w.fullscreen = !w.fullscreen;
    if (w.fullscreen) {
        MakeCanvas(w);
    } else {
        rlsdl::DropCanvas();
    }
}

}  // extern "C"
