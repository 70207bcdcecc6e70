// textures.cpp -- the texture table, render textures, reading textures back and DrawTexture*.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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
    Table().push_back(TextureEntry{texture, width, height, target, opaque});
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

// Reads `source` (a render target) into a malloc'd RGBA8 buffer.
unsigned char *ReadTarget(SDL_Texture *source, int width, int height) {
    auto *pixels = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(width) * height * 4));
    if (!pixels) return nullptr;
    SDL_SetRenderTarget(R(), source);
    int rc = SDL_RenderReadPixels(R(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels, width * 4);
    rlsdl::RestoreTarget();
    if (rc != 0) {
        std::free(pixels);
        return nullptr;
    }
    return pixels;
}

// A static texture is copied unblended into a scratch target and read from there.
unsigned char *ReadStatic(const TextureEntry &entry) {
    SDL_Texture *scratch =
        SDL_CreateTexture(R(), rlsdl::kTexelFormat, SDL_TEXTUREACCESS_TARGET, entry.width, entry.height);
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
    SDL_RenderCopy(R(), entry.texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(entry.texture, blend);
    SDL_SetTextureColorMod(entry.texture, r, g, b);
    SDL_SetTextureAlphaMod(entry.texture, a);
    rlsdl::RestoreTarget();
    unsigned char *pixels = ReadTarget(scratch, entry.width, entry.height);
    SDL_DestroyTexture(scratch);
    return pixels;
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

}  // namespace

namespace rlsdl {

TextureEntry *FindTexture(unsigned int id) {
    if (!Ready() || id == 0 || id >= Table().size()) return nullptr;
    TextureEntry &entry = Table()[id];
    return entry.texture ? &entry : nullptr;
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
    unsigned char *pixels =
        entry->renderTarget ? ReadTarget(entry->texture, entry->width, entry->height) : ReadStatic(*entry);
    if (!pixels) {
        rlsdl::Warn("TEXTURE: reading back texture id %u failed: %s", texture.id, SDL_GetError());
        return Image{};
    }
    if (entry->renderTarget) FlipRows(pixels, entry->width, entry->height);
    return Image{pixels, entry->width, entry->height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

// Negative source sizes flip, as in raylib. Render textures are shown upside
// down, and a source rectangle on one counts its rows from the bottom.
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
    SDL_Rect src{(int)source.x, (int)source.y, (int)source.width, (int)source.height};
    SDL_FRect dst{dest.x - origin.x, dest.y - origin.y, dest.width, dest.height};
    SetTint(entry->texture, tint);
    rlsdl::Blend blend = rlsdl::BlendFor(entry->opaque && tint.a == 255);
    auto copy = [&] {
        if (rotation == 0.0f && flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(R(), entry->texture, &src, &dst);
            return;
        }
        SDL_FPoint centre{origin.x, origin.y};
        SDL_RenderCopyExF(R(), entry->texture, &src, &dst, rotation, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    };
    if (!blend.byLayer) {
        SDL_SetTextureBlendMode(entry->texture, blend.mode);
        copy();
        return;
    }
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_NONE);
    rlsdl::ComposeByLayer(CoveredBox(dst, origin, rotation), -1, copy);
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
