// compose.cpp -- the blending SDL's software renderer cannot do, done by the layer.
//
// SDL's software renderer knows only its built-in blend modes. raylib's alpha
// mode blends alpha like colour (SDL keeps more of the destination's alpha),
// and BLEND_SUBTRACT_COLORS subtracts; on the window SDL's own blend gives the
// same colours, but into a render texture, or when subtracting, the layer
// blends itself: the draw goes unblended into a scratch target the size of
// the current one, both are read back within the draw's box, blended here
// the way GL would, and the result is written back. That costs a read-back
// per draw, so only draws SDL cannot do come here.
#include <algorithm>
#include <cmath>
#include <vector>

#include "internal.h"

namespace {

struct Scratch {
    SDL_Texture *target = nullptr;  // drawn into, read back
    SDL_Texture *patch = nullptr;   // carries results onto the window
    int width = 0;
    int height = 0;
    std::vector<unsigned char> source, dest;  // RGBA8 rows of the box
};

Scratch &S() {
    static Scratch scratch;
    return scratch;
}

SDL_Renderer *R() { return rlsdl::Win().renderer; }

bool EnsureScratch(int width, int height) {
    Scratch &s = S();
    if (s.target && s.width == width && s.height == height) return true;
    rlsdl::ReleaseComposeScratch();
    s.target = SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    s.patch = SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.target || !s.patch) {
        rlsdl::Warn("DRAW: no scratch texture for blending: %s", SDL_GetError());
        rlsdl::ReleaseComposeScratch();
        return false;
    }
    SDL_SetTextureBlendMode(s.patch, SDL_BLENDMODE_NONE);
    s.width = width;
    s.height = height;
    return true;
}

void TargetSize(SDL_Texture *target, int *width, int *height) {
    if (target) {
        SDL_QueryTexture(target, nullptr, nullptr, width, height);
        return;
    }
    *width = rlsdl::Win().width;
    *height = rlsdl::Win().height;
}

unsigned char Clamp(int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); }

// GL's blend on an 8-bit target, rounded to nearest as the hardware path does.
unsigned char Mix(int src, int dst, int factor) {
    return Clamp((src * factor + dst * (255 - factor) + 127) / 255);
}

// One pixel: raylib's alpha mode (alpha blended like colour) or subtract
// (source minus destination, clamped, colour and alpha).
void BlendPixel(const unsigned char *s, unsigned char *d, int mode) {
    if (mode == BLEND_SUBTRACT_COLORS) {
        for (int c = 0; c < 4; ++c) d[c] = Clamp(s[c] - d[c]);  // channel order does not matter
        return;
    }
    int a = s[3];  // ARGB8888 in memory: B, G, R, A
    for (int c = 0; c < 4; ++c) d[c] = Mix(s[c], d[c], a);
}

// Blends the scratch's box into `dest` in place. A solid shape was drawn
// opaque, so scratch alpha tells coverage and shapeAlpha is its real alpha;
// a texture's texels carry their own alpha, and an all-zero texel counts as
// not drawn (for alpha blending that is exact; when subtracting, GL would
// clear the pixel under a transparent black texel, the layer leaves it).
void BlendBox(const std::vector<unsigned char> &source, std::vector<unsigned char> &dest, int shapeAlpha,
              int mode) {
    for (size_t i = 0; i + 3 < source.size(); i += 4) {
        unsigned char s[4] = {source[i], source[i + 1], source[i + 2], source[i + 3]};
        if (shapeAlpha >= 0) {
            if (s[3] == 0) continue;
            s[3] = static_cast<unsigned char>(shapeAlpha);
        } else if ((s[0] | s[1] | s[2] | s[3]) == 0) {
            continue;
        }
        BlendPixel(s, &dest[i], mode);
    }
}

bool ReadBox(const SDL_Rect &box, std::vector<unsigned char> &out) {
    out.resize(static_cast<size_t>(box.w) * box.h * 4);
    return SDL_RenderReadPixels(R(), &box, rlsdl::kTexelFormat, out.data(), box.w * 4) == 0;
}

// Render textures take the pixels directly; the window gets them as an
// unblended copy of the patch texture.
void WriteBox(SDL_Texture *target, const SDL_Rect &box, const std::vector<unsigned char> &pixels) {
    if (target) {
        Uint32 format = rlsdl::kTexelFormat;
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
        if (format == rlsdl::kTexelFormat) {
            SDL_UpdateTexture(target, &box, pixels.data(), box.w * 4);
            return;
        }
        // The fullscreen canvas is in the window's format.
        int pitch = box.w * SDL_BYTESPERPIXEL(format);
        std::vector<unsigned char> converted(static_cast<size_t>(pitch) * box.h);
        SDL_ConvertPixels(box.w, box.h, rlsdl::kTexelFormat, pixels.data(), box.w * 4, format,
                          converted.data(), pitch);
        SDL_UpdateTexture(target, &box, converted.data(), pitch);
        return;
    }
    SDL_Rect corner{0, 0, box.w, box.h};
    SDL_UpdateTexture(S().patch, &corner, pixels.data(), box.w * 4);
    SDL_RenderCopy(R(), S().patch, &corner, &box);
}

}  // namespace

namespace rlsdl {

void ComposeByLayer(SDL_Rect box, int shapeAlpha, const std::function<void()> &draw) {
    if (!Ready()) return;
    SDL_Texture *target = DrawingSurface();
    int width = 0, height = 0;
    TargetSize(target, &width, &height);
    SDL_Rect whole{0, 0, width, height};
    if (!SDL_IntersectRect(&box, &whole, &box) || !EnsureScratch(width, height)) return;
    Scratch &s = S();

    SDL_SetRenderTarget(R(), s.target);
    SDL_SetRenderDrawBlendMode(R(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(R(), 0, 0, 0, 0);
    SDL_RenderFillRect(R(), &box);
    draw();
    bool ok = ReadBox(box, s.source);
    RestoreTarget();
    if (!ok || !ReadBox(box, s.dest)) return;

    BlendBox(s.source, s.dest, shapeAlpha, CurrentBlendMode());
    WriteBox(target, box, s.dest);
}

void ReleaseComposeScratch() {
    Scratch &s = S();
    if (s.target) SDL_DestroyTexture(s.target);
    if (s.patch) SDL_DestroyTexture(s.patch);
    s = Scratch{};
}

}  // namespace rlsdl
