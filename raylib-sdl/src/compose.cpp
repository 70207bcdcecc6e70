// compose.cpp -- what SDL's software renderer cannot draw as GL does, done by
// the layer: raylib's blending, and textures copied scaled or turned.
//
// SDL's software renderer knows only its built-in blend modes. raylib's alpha
// mode blends alpha like colour (SDL keeps more of the destination's alpha),
// and BLEND_SUBTRACT_COLORS subtracts; on the window SDL's own blend gives the
// same colours, but into a render texture, or when subtracting, the layer
// blends itself: the draw goes unblended into a scratch target the size of
// the current one, both are read back within the draw's box, blended here
// the way GL would, and the result is written back. That costs a read-back
// per draw, so only draws SDL cannot do come here.
//
// It also samples what SDL's software renderer samples its own way: a texture
// drawn scaled or turned. GL draws each copy as a quad, and each pixel whose
// centre lies inside takes the texel under that centre; SDL truncates
// fractional edges, steps through texels by its own fixed-point rule and
// turns pictures with its own rotation code, so glyphs drawn at a size other
// than their font's, and turned labels, came out with other edge pixels.
// The layer resamples such a copy into a patch of whole pixels by GL's rule,
// and SDL copies the patch 1:1 with the draw's tint and blending. Only the
// part inside the target is resampled, so a quad zoomed far past the window
// costs no more than one that fills it.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <raylib_testhooks.h>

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

void ReleaseScratch() {
    Scratch &s = S();
    if (s.target) SDL_DestroyTexture(s.target);
    if (s.patch) SDL_DestroyTexture(s.patch);
    s = Scratch{};
}

// Only the blending scratch follows the target's size: the resampling patch
// may be the very texture about to be composed.
bool EnsureScratch(int width, int height) {
    Scratch &s = S();
    if (s.target && s.width == width && s.height == height) return true;
    ReleaseScratch();
    s.target = SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    s.patch = SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.target || !s.patch) {
        rlsdl::Warn("DRAW: no scratch texture for blending: %s", SDL_GetError());
        ReleaseScratch();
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

// The patch a point-sampled quad is resampled into, and what resampling
// keeps between draws. The patch covers only the part of the quad inside the
// target, so it grows at most to the largest target drawn into (the window,
// or a render texture), and is reused: one texture, no allocation per draw.
struct Patch {
    SDL_Texture *texture = nullptr;  // streaming, kTexelFormat
    int width = 0;
    int height = 0;
    std::vector<int> columns;      // texel column of each patch column, unturned
    std::vector<Uint32> readBack;  // texels read for this draw only (render textures, large textures)
};

Patch &P() {
    static Patch patch;
    return patch;
}

// A static texture up to this many texels keeps one copy of them once drawn
// scaled (a font atlas, a sprite sheet, a picture zoomed into): read back
// once, at most 16 MB each. Larger ones are read back per draw, the source
// rectangle only, and that buffer is let go after the draw.
constexpr size_t kKeptTexelsPerTexture = 2048 * 2048;

SDL_Texture *PatchTexture(int width, int height) {
    Patch &p = P();
    if (p.texture && p.width >= width && p.height >= height) return p.texture;
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.width = std::max(p.width, width);
    p.height = std::max(p.height, height);
    p.texture = SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
    if (!p.texture) {
        rlsdl::Warn("DRAW: no patch texture for a scaled copy: %s", SDL_GetError());
        p.width = p.height = 0;
    }
    return p.texture;
}

// The whole texels a source rectangle touches, clipped to the texture.
SDL_Rect TexelRegion(const rlsdl::TextureEntry &entry, const Rectangle &src) {
    int x0 = (int)std::floor(src.x), y0 = (int)std::floor(src.y);
    SDL_Rect region{x0, y0, (int)std::ceil(src.x + src.width) - x0, (int)std::ceil(src.y + src.height) - y0};
    SDL_Rect whole{0, 0, entry.width, entry.height};
    if (!SDL_IntersectRect(&region, &whole, &region)) return SDL_Rect{0, 0, 0, 0};
    return region;
}

// Texels of `area` of a texture, rows area.w long; data is null when they
// could not be read.
struct TexelView {
    const Uint32 *data = nullptr;
    SDL_Rect area{0, 0, 0, 0};
    Uint32 At(int x, int y) const { return data[static_cast<size_t>(y - area.y) * area.w + (x - area.x)]; }
};

// Texels covering `region`. A static texture's are kept whole, as above; a
// render texture's change, so they are read each time.
TexelView Texels(rlsdl::TextureEntry &entry, const SDL_Rect &region) {
    const SDL_Rect whole{0, 0, entry.width, entry.height};
    if (!entry.texels.empty()) return TexelView{entry.texels.data(), whole};
    if (!entry.renderTarget && static_cast<size_t>(entry.width) * entry.height <= kKeptTexelsPerTexture) {
        entry.texels.resize(static_cast<size_t>(entry.width) * entry.height);
        if (rlsdl::ReadRegion(entry, whole, rlsdl::kTexelFormat, entry.texels.data()))
            return TexelView{entry.texels.data(), whole};
        std::vector<Uint32>().swap(entry.texels);
        return TexelView{};
    }
    std::vector<Uint32> &readBack = P().readBack;
    readBack.resize(static_cast<size_t>(region.w) * region.h);
    if (!rlsdl::ReadRegion(entry, region, rlsdl::kTexelFormat, readBack.data())) return TexelView{};
    return TexelView{readBack.data(), region};
}

// Keeps what one draw read back only while it is no larger than a kept texture may be.
void LetGoOfLargeReadBack() {
    std::vector<Uint32> &readBack = P().readBack;
    if (readBack.capacity() > kKeptTexelsPerTexture) std::vector<Uint32>().swap(readBack);
}

// The first pixel whose centre lies on or beyond an edge at `edge`, kept
// within 0..limit; in float first, so that quads far beyond the target (or
// not a number) never overflow an int.
int PixelEdge(float edge, int limit) {
    const float pixel = std::ceil(edge - 0.5f);
    return pixel >= (float)limit ? limit : pixel > 0.0f ? (int)pixel : 0;
}

// The pixels of `target` whose centres can lie inside the quad. Unturned,
// exactly those that do (a centre on the left or top edge in, on the right
// or bottom out), which lets an opaque copy go unblended.
SDL_Rect QuadBox(const rlsdl::Quad &q, float c, float s, int targetWidth, int targetHeight) {
    float left = q.dest.x - q.origin.x, top = q.dest.y - q.origin.y;
    float right = left + q.dest.width, bottom = top + q.dest.height;
    if (q.rotation != 0.0f) {
        left = top = INFINITY, right = bottom = -INFINITY;
        for (auto [lx, ly] : {std::pair{0.0f, 0.0f}, {q.dest.width, 0.0f}, {0.0f, q.dest.height},
                              {q.dest.width, q.dest.height}}) {
            float x = lx - q.origin.x, y = ly - q.origin.y;
            float wx = q.dest.x + x * c - y * s, wy = q.dest.y + x * s + y * c;
            left = std::min(left, wx), right = std::max(right, wx);
            top = std::min(top, wy), bottom = std::max(bottom, wy);
        }
    }
    int x0 = PixelEdge(left, targetWidth), y0 = PixelEdge(top, targetHeight);
    return SDL_Rect{x0, y0, PixelEdge(right, targetWidth) - x0, PixelEdge(bottom, targetHeight) - y0};
}

// How one quad maps pixel centres to texels, as GL interpolates: texture
// coordinates from the corners' as fractions of the whole texture, the texel
// floor(fraction * size), kept within the source rectangle's texels.
struct Sampler {
    float left, top;           // unturned: the quad's corner
    float width, height;       // the quad's size in its own frame
    float s0, t0, dsdx, dtdy;  // texture fractions at the corner, and per pixel
    float texW, texH;
    SDL_Rect region;

    int Column(float x) const {
        return std::clamp((int)std::floor((s0 + x * dsdx) * texW), region.x, region.x + region.w - 1);
    }
    int Row(float y) const {
        return std::clamp((int)std::floor((t0 + y * dtdy) * texH), region.y, region.y + region.h - 1);
    }
};

Sampler SamplerFor(const rlsdl::TextureEntry &entry, const rlsdl::Quad &q, const SDL_Rect &region) {
    Sampler m;
    m.texW = (float)entry.width, m.texH = (float)entry.height;
    float s0 = q.src.x / m.texW, s1 = (q.src.x + q.src.width) / m.texW;
    float t0 = q.src.y / m.texH, t1 = (q.src.y + q.src.height) / m.texH;
    if (q.flipX) std::swap(s0, s1);
    if (q.flipY) std::swap(t0, t1);
    // Unturned, the quad's size is what its corners (as GL gets them) span.
    const bool turned = q.rotation != 0.0f;
    m.left = q.dest.x - q.origin.x, m.top = q.dest.y - q.origin.y;
    m.width = turned ? q.dest.width : (m.left + q.dest.width) - m.left;
    m.height = turned ? q.dest.height : (m.top + q.dest.height) - m.top;
    m.s0 = s0, m.t0 = t0;
    m.dsdx = (s1 - s0) / m.width, m.dtdy = (t1 - t0) / m.height;
    m.region = region;
    return m;
}

// Unturned, a patch column always takes the same texel column and a row the
// same texel row: worked out once per column and once per row.
void FillUnturned(const Sampler &m, const TexelView &texels, const SDL_Rect &box, Uint32 *out, int pitch) {
    std::vector<int> &columns = P().columns;
    columns.resize(box.w);
    for (int px = 0; px < box.w; ++px) columns[px] = m.Column(box.x + px + 0.5f - m.left) - texels.area.x;
    for (int py = 0; py < box.h; ++py) {
        const int ty = m.Row(box.y + py + 0.5f - m.top) - texels.area.y;
        const Uint32 *row = texels.data + static_cast<size_t>(ty) * texels.area.w;
        Uint32 *dst = out + static_cast<size_t>(py) * pitch;
        for (int px = 0; px < box.w; ++px) dst[px] = row[columns[px]];
    }
}

// Turned, each pixel centre is taken back into the quad's own frame; those
// outside it stay transparent.
void FillTurned(const Sampler &m, const rlsdl::Quad &q, float c, float s, const TexelView &texels,
                const SDL_Rect &box, Uint32 *out, int pitch) {
    for (int py = 0; py < box.h; ++py) {
        const float wy = box.y + py + 0.5f - q.dest.y;
        Uint32 *dst = out + static_cast<size_t>(py) * pitch;
        for (int px = 0; px < box.w; ++px) {
            const float wx = box.x + px + 0.5f - q.dest.x;
            const float x = wx * c + wy * s + q.origin.x, y = -wx * s + wy * c + q.origin.y;
            const bool inside = x >= 0.0f && x < m.width && y >= 0.0f && y < m.height;
            dst[px] = inside ? texels.At(m.Column(x), m.Row(y)) : 0;
        }
    }
}

}  // namespace

namespace rlsdl {

// Each pixel centre is taken back into the quad's own frame (unturned, its
// corner at 0, 0); inside means 0 <= x < width and 0 <= y < height, GL's rule
// for the left and top edges in and the right and bottom out. The texture
// coordinate is then worked out as GL interpolates it, and the texel is
// floor(fraction * size), as GL's nearest filter takes it. Centres that fall
// exactly on a texel boundary (a font drawn at 50/44 of its size meets one
// every 25 pixels) then mostly go the way GL's own rounding sends them.
// Only the pixels inside the target are worked out: a quad many times the
// window's size costs what it shows.
SDL_Texture *PointSampledPatch(TextureEntry &entry, const Quad &q, SDL_Rect *box) {
    if (!(q.dest.width > 0.0f) || !(q.dest.height > 0.0f) || !(q.src.width > 0.0f) || !(q.src.height > 0.0f))
        return nullptr;
    const SDL_Rect region = TexelRegion(entry, q.src);
    if (region.w <= 0 || region.h <= 0) return nullptr;
    const float angle = q.rotation * DEG2RAD;
    const float c = q.rotation == 0.0f ? 1.0f : std::cos(angle), s = q.rotation == 0.0f ? 0.0f : std::sin(angle);
    int targetWidth = 0, targetHeight = 0;
    TargetSize(DrawingSurface(), &targetWidth, &targetHeight);
    *box = QuadBox(q, c, s, targetWidth, targetHeight);
    if (box->w <= 0 || box->h <= 0) return nullptr;

    const TexelView texels = Texels(entry, region);
    SDL_Texture *patch = texels.data ? PatchTexture(box->w, box->h) : nullptr;
    void *pixels = nullptr;
    int pitch = 0;
    const SDL_Rect corner{0, 0, box->w, box->h};
    if (patch && SDL_LockTexture(patch, &corner, &pixels, &pitch) != 0) patch = nullptr;
    if (patch) {
        // Written straight into the streaming texture: SDL's software
        // renderer hands out the texture's own memory, so no copy follows.
        const Sampler m = SamplerFor(entry, q, region);
        Uint32 *out = static_cast<Uint32 *>(pixels);
        if (q.rotation == 0.0f) {
            FillUnturned(m, texels, *box, out, pitch / 4);
        } else {
            FillTurned(m, q, c, s, texels, *box, out, pitch / 4);
        }
        SDL_UnlockTexture(patch);
    }
    LetGoOfLargeReadBack();
    return patch;
}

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

size_t PatchBytesKept() {
    const Patch &p = P();
    return static_cast<size_t>(p.width) * p.height * 4 + p.columns.capacity() * sizeof(int) +
           p.readBack.capacity() * sizeof(Uint32);
}

void ReleaseComposeScratch() {
    ReleaseScratch();
    if (P().texture) SDL_DestroyTexture(P().texture);
    P() = Patch{};
}

}  // namespace rlsdl

extern "C" void TestResamplePatchSize(int *width, int *height) {
    *width = P().width;
    *height = P().height;
}
