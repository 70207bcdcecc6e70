// capture.cpp -- test-only read-back of presented frames; it also feeds the
// screenshots of RLSDL_SCREENSHOT_DIR (screenshots.cpp).
#include <raylib_testhooks.h>
#include <stb_image_write.h>

#include <vector>

#include "internal.h"

namespace {

struct Capture {
    bool enabled = false;
    std::vector<unsigned char> pixels;  // RGBA8, top row first
    int width = 0;
    int height = 0;
};

Capture &C() {
    static Capture capture;
    return capture;
}

}  // namespace

namespace rlsdl {

// Called with the window as target, before present (afterwards the back
// buffer's content is undefined).
void CaptureFrame() {
    Capture &c = C();
    if (!Ready()) return;
    const long shot = ScreenshotDue();
    if (!c.enabled && shot < 0) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Win().renderer, &w, &h);
    if (w <= 0 || h <= 0) return;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    // Scaled (fullscreen): read the whole output as shown, bars included. The
    // logical size is lifted for the read since the viewport would clip it.
    bool scaled = w != Win().width || h != Win().height;
    if (scaled) SDL_RenderSetLogicalSize(Win().renderer, 0, 0);
    int rc = SDL_RenderReadPixels(Win().renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    if (scaled) SDL_RenderSetLogicalSize(Win().renderer, Win().width, Win().height);
    if (rc != 0) return;
    if (shot >= 0) SaveScreenshot(shot, pixels, w, h);  // a copy: the writer thread owns it
    if (!c.enabled) return;
    c.pixels.swap(pixels);
    c.width = w;
    c.height = h;
}

}  // namespace rlsdl

extern "C" {

void TestCaptureFrames(bool on) { C().enabled = on; }

const unsigned char *TestLastFrame(int *width, int *height) {
    Capture &c = C();
    if (width) *width = c.width;
    if (height) *height = c.height;
    return c.pixels.empty() ? nullptr : c.pixels.data();
}

Color TestFramePixel(int x, int y) {
    Capture &c = C();
    if (c.pixels.empty() || x < 0 || y < 0 || x >= c.width || y >= c.height) return BLANK;
    const unsigned char *p = &c.pixels[(static_cast<size_t>(y) * c.width + x) * 4];
    return Color{p[0], p[1], p[2], p[3]};
}

bool TestSaveFramePNG(const char *fileName) {
    Capture &c = C();
    if (c.pixels.empty() || !fileName) return false;
    return stbi_write_png(fileName, c.width, c.height, 4, c.pixels.data(), c.width * 4) != 0;
}

}  // extern "C"
