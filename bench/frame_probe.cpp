// frame_probe.cpp -- reads a window's pixels straight from the X server, so a
// benchmark sees a frame when it is really on screen, not when it was drawn.
#include "frame_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

// The window may vanish or be unmapped between two calls; such errors only
// mean "not yet".
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

Window FindWindow(Display *display, const char *title) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = count; i-- > 0 && !found;) {  // topmost first
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

bool ShowsGreen(Display *display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage *image = XGetImage(display, window, 0, 0, 200, 24, AllPlanes, ZPixmap);
    if (!image) return false;
    bool green = false;
    unsigned long want = image->green_mask;  // full green, no red or blue
    for (int y = 0; y < image->height && !green; ++y) {
        for (int x = 0; x < image->width && !green; ++x) {
            unsigned long pixel =
                XGetPixel(image, x, y) & (image->red_mask | image->green_mask | image->blue_mask);
            green = pixel == want;
        }
    }
    XDestroyImage(image);
    return green;
}

}  // namespace

bool WaitForGreenLoadingLine(const char *title, double seconds) {
    static Display *display = XOpenDisplay(nullptr);
    if (!display) return false;
    XSetErrorHandler(IgnoreErrors);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Window window = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!window) window = FindWindow(display, title);
        if (window && ShowsGreen(display, window)) return true;
        usleep(500);
    }
    return false;
}
