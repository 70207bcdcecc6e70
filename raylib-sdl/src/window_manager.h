// window_manager.h -- is anyone managing our window? (kept apart: Xlib's names clash with raylib's)
#ifndef RAYLIB_SDL_WINDOW_MANAGER_H
#define RAYLIB_SDL_WINDOW_MANAGER_H

#include <SDL.h>

namespace rlsdl {

// False only when we know for sure that no window manager runs (X11 without
// one); true on other video drivers and builds without Xlib.
bool HaveWindowManager(SDL_Window *window);

}  // namespace rlsdl

#endif  // RAYLIB_SDL_WINDOW_MANAGER_H
