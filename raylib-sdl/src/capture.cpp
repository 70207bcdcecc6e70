// capture.cpp -- test-only read-back of presented frames, and screenshots to
// a directory for end-to-end runs of the real binary (VEXMORA_SCREENSHOT_DIR).
#include <raylib_testhooks.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

// With VEXMORA_SCREENSHOT_DIR set, every kShotEvery-th presented frame, the
// first one included, is saved there as frame_NNNNNN.png (N counts presented
// frames from 0). Each file is written under a temporary name and renamed, so
// a test polling the directory never reads half a picture. Encoding takes a
// few tens of milliseconds, which stretches that one frame: motion scales by
// frame time, so only the screens that count frames run a little longer.
constexpr long kShotEvery = 15;

struct Screenshots {
    std::string dir;  // empty: off
    long frame = 0;
};

Screenshots &Shots() {
    static Screenshots shots = [] {
        Screenshots s;
        if (const char *dir = std::getenv("VEXMORA_SCREENSHOT_DIR")) s.dir = dir;
        return s;
    }();
    return shots;
}

// Counts the frame being presented; its number when it is to be saved, else -1.
long ScreenshotDue() {
    Screenshots &s = Shots();
    if (s.dir.empty()) return -1;
    const long frame = s.frame++;
    return frame % kShotEvery == 0 ? frame : -1;
}

void SaveScreenshot(long frame, const std::vector<unsigned char> &pixels, int w, int h) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06ld.png", frame);
    const std::string path = Shots().dir + name;
    const std::string part = path + ".part";
    if (stbi_write_png(part.c_str(), w, h, 4, pixels.data(), w * 4) != 0)
        std::rename(part.c_str(), path.c_str());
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
    if (shot >= 0) SaveScreenshot(shot, pixels, w, h);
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
