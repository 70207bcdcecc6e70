// window_manager.cpp -- asks the X server whether a window manager runs.
// Never includes raylib.h: Xlib defines Font and other names raylib uses too.
#include "window_manager.h"

#include <SDL_syswm.h>

#ifdef RLSDL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace rlsdl {

// A compliant window manager announces itself with a property on the root window.
bool HaveWindowManager(SDL_Window *window) {
#ifdef RLSDL_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display *display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                &format, &count, &after, &data);
    bool found = rc == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace rlsdl
