// textures.cpp -- the texture table, render textures, reading textures back and DrawTexture*.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <raylib_testhooks.h>

#include "internal.h"

using rlsdl::TextureEntry;

namespace {

// Index = Texture2D.id. Ids are never reused, so a stale copy of an unloaded
// handle draws nothing instead of someone else's texture.
std::vector<TextureEntry> &Table() {
    static std::vector<TextureEntry> table(1);  // id 0 is the empty texture
    return table;
}

SDL_Renderer *R() { return rlsdl::Win().renderer; }

Texture2D Register(SDL_Texture *texture, int width, int height, bool target, bool opaque) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    Table().push_back(TextureEntry{texture, width, height, target, opaque, {}});
    unsigned int id = static_cast<unsigned int>(Table().size() - 1);
    return Texture2D{id, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

bool AllOpaque(const unsigned char *rgba, int count) {
    for (int i = 0; i < count; ++i) {
        if (rgba[i * 4 + 3] != 255) return false;
    }
    return true;
}

// Render textures keep their rows bottom-up, as raylib's do:
// reading one back gives the picture upside down.
void FlipRows(unsigned char *rgba, int width, int height) {
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char *a = rgba + stride * y;
        unsigned char *b = rgba + stride * (height - 1 - y);
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

// Copies `region` of a static texture unblended into a scratch target of
// that size, the texture's tint and blending left as they were.
SDL_Texture *CopyToScratch(const TextureEntry &entry, const SDL_Rect &region) {
    SDL_Texture *scratch =
        SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_TARGET, region.w, region.h);
    if (!scratch) return nullptr;
    SDL_SetRenderTarget(R(), scratch);
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(entry.texture, &blend);
    SDL_GetTextureColorMod(entry.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(entry.texture, &a);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    SDL_RenderCopy(R(), entry.texture, &region, nullptr);
    SDL_SetTextureBlendMode(entry.texture, blend);
    SDL_SetTextureColorMod(entry.texture, r, g, b);
    SDL_SetTextureAlphaMod(entry.texture, a);
    return scratch;
}

void SetTint(SDL_Texture *texture, Color tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

// The whole pixels a copy to `dst`, turned by `rotation` degrees about
// dst's corner + origin, can touch.
SDL_Rect CoveredBox(const SDL_FRect &dst, Vector2 origin, float rotation) {
    float px = dst.x + origin.x, py = dst.y + origin.y;
    float c = std::cos(rotation * DEG2RAD), s = std::sin(rotation * DEG2RAD);
    float left = px, right = px, top = py, bottom = py;
    for (auto [x, y] : {std::pair{dst.x, dst.y},
                        {dst.x + dst.w, dst.y},
                        {dst.x, dst.y + dst.h},
                        {dst.x + dst.w, dst.y + dst.h}}) {
        float rx = px + (x - px) * c - (y - py) * s, ry = py + (x - px) * s + (y - py) * c;
        left = std::min(left, rx), right = std::max(right, rx);
        top = std::min(top, ry), bottom = std::max(bottom, ry);
    }
    int x0 = (int)std::floor(left), y0 = (int)std::floor(top);
    return SDL_Rect{x0, y0, (int)std::ceil(right) - x0 + 1, (int)std::ceil(bottom) - y0 + 1};
}

// Issues `copy` of `texture` with the draw's tint, in the current blend mode:
// straight to SDL when it blends as raylib does, else through the layer's
// compositing within `box`.
void Submit(SDL_Texture *texture, Color tint, bool opaque, const SDL_Rect &box, const std::function<void()> &copy) {
    SetTint(texture, tint);
    rlsdl::Blend blend = rlsdl::BlendFor(opaque);
    if (!blend.byLayer) {
        SDL_SetTextureBlendMode(texture, blend.mode);
        copy();
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    rlsdl::ComposeByLayer(box, -1, copy);
}

bool WholeTexels(const Rectangle &r) {
    return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
           r.height == std::floor(r.height);
}

// The software renderer's copy. A copy of the source's own size, unturned,
// covers the pixels from its corner rounded by GL's rule (a pixel is in when
// its centre is) and takes texel k at pixel k: that SDL does exactly.
void DrawSoftware(TextureEntry &entry, const rlsdl::Quad &quad, Color tint) {
    const Rectangle &src = quad.src;
    if (quad.rotation == 0.0f && quad.dest.width == src.width && quad.dest.height == src.height &&
        WholeTexels(src)) {
        SDL_Rect from{(int)src.x, (int)src.y, (int)src.width, (int)src.height};
        SDL_Rect to{(int)std::ceil(quad.dest.x - quad.origin.x - 0.5f),
                    (int)std::ceil(quad.dest.y - quad.origin.y - 0.5f), from.w, from.h};
        int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
        Submit(entry.texture, tint, entry.opaque && tint.a == 255, to, [&] {
            if (flip == SDL_FLIP_NONE) {
                SDL_RenderCopy(R(), entry.texture, &from, &to);
                return;
            }
            SDL_RenderCopyEx(R(), entry.texture, &from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        });
        return;
    }
    SDL_Rect box;
    SDL_Texture *patch = rlsdl::PointSampledPatch(entry, quad, &box);
    if (!patch) return;
    // Unturned, the patch is exactly the pixels the quad covers.
    bool opaque = entry.opaque && tint.a == 255 && quad.rotation == 0.0f;
    Submit(patch, tint, opaque, box, [&] {
        SDL_Rect corner{0, 0, box.w, box.h};
        SDL_RenderCopy(R(), patch, &corner, &box);
    });
}

}  // namespace

namespace rlsdl {

TextureEntry *FindTexture(unsigned int id) {
    if (!Ready() || id == 0 || id >= Table().size()) return nullptr;
    TextureEntry &entry = Table()[id];
    return entry.texture ? &entry : nullptr;
}

bool ReadRegion(const TextureEntry &entry, const SDL_Rect &region, Uint32 format, void *out) {
    SDL_Rect whole{0, 0, entry.width, entry.height}, clipped;
    if (!SDL_IntersectRect(&region, &whole, &clipped) || !SDL_RectEquals(&clipped, &region)) return false;
    SDL_Texture *scratch = entry.renderTarget ? nullptr : CopyToScratch(entry, region);
    if (!entry.renderTarget && !scratch) return false;
    SDL_SetRenderTarget(R(), entry.renderTarget ? entry.texture : scratch);
    const SDL_Rect *from = entry.renderTarget ? &region : nullptr;
    int rc = SDL_RenderReadPixels(R(), from, format, out, region.w * SDL_BYTESPERPIXEL(format));
    RestoreTarget();
    if (scratch) SDL_DestroyTexture(scratch);
    return rc == 0;
}

void UnloadAllTextures() {
    for (TextureEntry &entry : Table()) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry = TextureEntry{};
    }
    ReleaseComposeScratch();
    DropCanvas();
    SetTargetTexture(nullptr);
}

}  // namespace rlsdl

extern "C" {

Texture2D LoadTextureFromImage(Image image) {
    if (!rlsdl::Ready()) {
        rlsdl::Warn("TEXTURE: no window, cannot upload a %d x %d image", image.width, image.height);
        return Texture2D{};
    }
    unsigned char *rgba = rlsdl::ToRGBA8(image);
    if (!rgba) {
        rlsdl::Warn("TEXTURE: cannot upload an empty or unsupported image (%d x %d, format %d)", image.width,
                    image.height, image.format);
        return Texture2D{};
    }
    SDL_Texture *texture =
        SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        rlsdl::Warn("TEXTURE: could not create a %d x %d texture: %s", image.width, image.height,
                    SDL_GetError());
        std::free(rgba);
        return Texture2D{};
    }
    bool opaque = AllOpaque(rgba, image.width * image.height);
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, rgba, image.width * 4,
                      rlsdl::kTexelFormat, rgba, image.width * 4);
    SDL_UpdateTexture(texture, nullptr, rgba, image.width * 4);
    std::free(rgba);
    return Register(texture, image.width, image.height, false, opaque);
}

// LoadImage has already warned when it fails; one warning per failure.
Texture2D LoadTexture(const char *fileName) {
    Image image = LoadImage(fileName);
    if (!image.data) return Texture2D{};
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

void UnloadTexture(Texture2D texture) {
    TextureEntry *entry = rlsdl::FindTexture(texture.id);
    if (!entry) return;
    if (rlsdl::CurrentTarget() == entry->texture) rlsdl::SetTargetTexture(nullptr);
    SDL_DestroyTexture(entry->texture);
    *entry = TextureEntry{};
}

RenderTexture2D LoadRenderTexture(int width, int height) {
    if (!rlsdl::Ready() || width <= 0 || height <= 0) {
        rlsdl::Warn("TEXTURE: cannot create a %d x %d render texture", width, height);
        return RenderTexture2D{};
    }
    SDL_Texture *texture =
        SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        rlsdl::Warn("TEXTURE: could not create a %d x %d render texture: %s", width, height, SDL_GetError());
        return RenderTexture2D{};
    }
    // Start transparent rather than with whatever the driver left there.
    SDL_SetRenderTarget(R(), texture);
    SDL_SetRenderDrawColor(R(), 0, 0, 0, 0);
    SDL_RenderClear(R());
    rlsdl::RestoreTarget();
    Texture2D colour = Register(texture, width, height, true, false);
    return RenderTexture2D{colour.id, colour, Texture2D{}};
}

void UnloadRenderTexture(RenderTexture2D target) { UnloadTexture(target.texture); }

Image LoadImageFromTexture(Texture2D texture) {
    TextureEntry *entry = rlsdl::FindTexture(texture.id);
    if (!entry) {
        rlsdl::Warn("TEXTURE: cannot read back texture id %u", texture.id);
        return Image{};
    }
    auto *pixels = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(entry->width) * entry->height * 4));
    if (pixels && !rlsdl::ReadRegion(*entry, SDL_Rect{0, 0, entry->width, entry->height},
                                     SDL_PIXELFORMAT_RGBA32, pixels)) {
        std::free(pixels);
        pixels = nullptr;
    }
    if (!pixels) {
        rlsdl::Warn("TEXTURE: reading back texture id %u failed: %s", texture.id, SDL_GetError());
        return Image{};
    }
    if (entry->renderTarget) FlipRows(pixels, entry->width, entry->height);
    return Image{pixels, entry->width, entry->height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

// Negative source sizes flip, as in raylib. Render textures are shown upside
// down, and a source rectangle on one counts its rows from the bottom.
//
// GL draws every copy as a quad. SDL's software renderer draws a copy of the
// texture's own size at whole pixels exactly, once its corner is rounded the
// way GL rounds it; anything scaled or turned the layer resamples itself
// (compose.cpp) and hands SDL a patch to copy 1:1.
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                    Color tint) {
    TextureEntry *entry = rlsdl::FindTexture(texture.id);
    if (!entry) return;
    int flip = SDL_FLIP_NONE;
    if (source.width < 0) flip |= SDL_FLIP_HORIZONTAL, source.width = -source.width;
    if (source.height < 0) flip |= SDL_FLIP_VERTICAL, source.height = -source.height;
    if (entry->renderTarget) {
        flip ^= SDL_FLIP_VERTICAL;
        source.y = static_cast<float>(entry->height) - (source.y + source.height);
    }
    if (rlsdl::Win().software) {
        DrawSoftware(*entry, rlsdl::Quad{source, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0,
                                         dest, origin, rotation},
                     tint);
        return;
    }
    SDL_Rect src{(int)source.x, (int)source.y, (int)source.width, (int)source.height};
    SDL_FRect dst{dest.x - origin.x, dest.y - origin.y, dest.width, dest.height};
    auto copy = [&] {
        if (rotation == 0.0f && flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(R(), entry->texture, &src, &dst);
            return;
        }
        SDL_FPoint centre{origin.x, origin.y};
        SDL_RenderCopyExF(R(), entry->texture, &src, &dst, rotation, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    };
    Submit(entry->texture, tint, entry->opaque && tint.a == 255, CoveredBox(dst, origin, rotation), copy);
}

void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    Rectangle dest{position.x, position.y, source.width < 0 ? -source.width : source.width,
                   source.height < 0 ? -source.height : source.height};
    DrawTexturePro(texture, source, dest, Vector2{0, 0}, 0.0f, tint);
}

void DrawTextureEx(Texture2D texture, Vector2 position, float rotation, float scale, Color tint) {
    Rectangle source{0, 0, (float)texture.width, (float)texture.height};
    Rectangle dest{position.x, position.y, texture.width * scale, texture.height * scale};
    DrawTexturePro(texture, source, dest, Vector2{0, 0}, rotation, tint);
}

void DrawTextureV(Texture2D texture, Vector2 position, Color tint) {
    DrawTextureEx(texture, position, 0.0f, 1.0f, tint);
}

void DrawTexture(Texture2D texture, int posX, int posY, Color tint) {
    DrawTextureEx(texture, Vector2{(float)posX, (float)posY}, 0.0f, 1.0f, tint);
}

}  // extern "C"

extern "C" long TestResampleBytesKept(void) {
    size_t bytes = rlsdl::PatchBytesKept();
    for (const TextureEntry &entry : Table()) bytes += entry.texels.capacity() * sizeof(Uint32);
    return static_cast<long>(bytes);
}
