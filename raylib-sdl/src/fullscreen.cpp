// fullscreen.cpp -- ToggleFullscreen: the 800 x 600 picture scaled over the whole display.
//
// Fullscreen is a request to the window manager. On an X server without one
// (Xvfb, a bare kiosk session) nobody answers it: SDL then believes the window
// covers the display while the real window, and the GL surface with it, stay
// 800 x 600, and the picture comes out clipped. So where no window manager
// runs, the layer makes the window borderless and moves and sizes it over the
// display itself; an unmanaged X window takes such requests as they are.
// Either way SDL's logical size scales the picture (letterboxed when the
// display's shape differs) and maps mouse coordinates back to game pixels.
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

}  // namespace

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
}

}  // extern "C"
