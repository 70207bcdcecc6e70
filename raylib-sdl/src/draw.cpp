// draw.cpp -- blending, render targets, clearing and the shapes (pixels, lines, rectangles, circles).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "internal.h"

namespace {

struct DrawState {
    int blendMode = BLEND_ALPHA;
    SDL_Texture *target = nullptr;  // null = the window
};

DrawState &D() {
    static DrawState state;
    return state;
}

constexpr int kCircleSegments = 36;

SDL_BlendMode SubtractBlend() {
    // SDL names src - dst "SUBTRACT" (GL_FUNC_SUBTRACT); older header comments
    // had the two subtract names swapped.
    static const SDL_BlendMode mode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_SUBTRACT,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_SUBTRACT);
    return mode;
}

SDL_Renderer *R() { return rlsdl::Win().renderer; }

// Draws a solid shape: `issue` makes the SDL calls with the colour it is
// given. Opaque colours skip blending (same pixels); what SDL cannot blend the
// layer does, from the shape drawn opaque within `box`.
void DrawSolid(Color c, SDL_Rect box, const std::function<void(Color)> &issue) {
    rlsdl::Blend blend = rlsdl::BlendFor(c.a == 255);
    if (!blend.byLayer) {
        SDL_SetRenderDrawColor(R(), c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(R(), blend.mode);
        issue(c);
        return;
    }
    const Color opaque{c.r, c.g, c.b, 255};
    rlsdl::ComposeByLayer(box, c.a, [&] {
        SDL_SetRenderDrawColor(R(), opaque.r, opaque.g, opaque.b, 255);
        issue(opaque);
    });
}

// The whole pixels a shape between these edges can touch.
SDL_Rect BoxAround(float left, float top, float right, float bottom) {
    int x0 = (int)std::floor(left), y0 = (int)std::floor(top);
    return SDL_Rect{x0, y0, (int)std::ceil(right) - x0 + 1, (int)std::ceil(bottom) - y0 + 1};
}

// Circles and rounded rectangles are convex outlines, filled here as one
// row span each, by GL's rule: a pixel is in when its centre is (left and
// top edges in, right and bottom out). SDL's software renderer rasterises
// triangles at half-pixel precision, which moves edges by up to half a
// pixel, so the layer makes the spans itself for every renderer.
using Outline = std::vector<SDL_FPoint>;

// Points along the arc from angle a0 to a1 (radians), both ends included.
void AppendArc(Outline &out, float cx, float cy, float radius, float a0, float a1, int segments) {
    float step = (a1 - a0) / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i) {
        float t = a0 + step * static_cast<float>(i);
        out.push_back(SDL_FPoint{cx + std::cos(t) * radius, cy + std::sin(t) * radius});
    }
}

// Row spans of a convex outline whose pixel centres lie inside it.
std::vector<SDL_Rect> Spans(const Outline &outline) {
    std::vector<SDL_Rect> spans;
    if (outline.size() < 3) return spans;
    float top = outline[0].y, bottom = outline[0].y;
    for (const SDL_FPoint &p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    for (int y = (int)std::ceil(top - 0.5f); y + 0.5f < bottom; ++y) {
        float yc = y + 0.5f, left = INFINITY, right = -INFINITY;
        for (size_t i = 0; i < outline.size(); ++i) {
            SDL_FPoint a = outline[i], b = outline[(i + 1) % outline.size()];
            if (a.y == b.y || yc < std::min(a.y, b.y) || yc > std::max(a.y, b.y)) continue;
            float x = a.x + (b.x - a.x) * (yc - a.y) / (b.y - a.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        int x0 = (int)std::ceil(left - 0.5f), x1 = (int)std::ceil(right - 0.5f);
        if (x1 > x0) spans.push_back(SDL_Rect{x0, y, x1 - x0, 1});
    }
    return spans;
}

void FillOutline(const Outline &outline, Color c) {
    std::vector<SDL_Rect> spans = Spans(outline);
    if (spans.empty()) return;
    SDL_Rect box = spans[0];
    for (const SDL_Rect &span : spans) SDL_UnionRect(&box, &span, &box);
    DrawSolid(c, box, [&](Color) { SDL_RenderFillRects(R(), spans.data(), static_cast<int>(spans.size())); });
}

// The window shows the drawn picture with bars around it (fullscreen on a
// display of another shape).
bool Letterboxed() {
    const rlsdl::Window &w = rlsdl::Win();
    if (!w.fullscreen) return false;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(R(), &outW, &outH);
    return static_cast<long>(outW) * w.height != static_cast<long>(outH) * w.width;
}

}  // namespace

namespace rlsdl {

SDL_BlendMode AlphaBlend() {
    static const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return mode;
}

// With alpha 255 everywhere the alpha mode writes the source unchanged, so an
// opaque draw can go without blending at all.
// Without composed modes (SDL's software renderer): on the window SDL's own
// blend gives the same colours (the window's alpha is never shown); a render
// texture keeps alpha, and subtracting has no SDL mode, so the layer does those.
Blend BlendFor(bool opaqueSource) {
    bool composed = Win().composedBlends;
    if (D().blendMode == BLEND_SUBTRACT_COLORS)
        return composed ? Blend{SubtractBlend(), false} : Blend{{}, true};
    if (opaqueSource) return Blend{SDL_BLENDMODE_NONE, false};
    if (composed) return Blend{AlphaBlend(), false};
    if (D().target == nullptr) return Blend{SDL_BLENDMODE_BLEND, false};
    return Blend{{}, true};
}

int CurrentBlendMode() { return D().blendMode; }

void ProbeBlends() {
    Win().composedBlends = SDL_SetRenderDrawBlendMode(R(), AlphaBlend()) == 0;
    SDL_SetRenderDrawBlendMode(R(), SDL_BLENDMODE_NONE);
}

void ResetDrawState() { D() = DrawState{}; }

void SetTargetTexture(SDL_Texture *target) {
    if (!Ready()) return;
    D().target = target;
    RestoreTarget();
}

SDL_Texture *CurrentTarget() { return D().target; }

SDL_Texture *DrawingSurface() { return D().target ? D().target : Win().canvas; }

void RestoreTarget() { SDL_SetRenderTarget(R(), DrawingSurface()); }

}  // namespace rlsdl

extern "C" {

void BeginTextureMode(RenderTexture2D target) {
    rlsdl::TextureEntry *entry = rlsdl::FindTexture(target.texture.id);
    if (!entry || !entry->renderTarget) return;
    rlsdl::SetTargetTexture(entry->texture);
}

void EndTextureMode(void) { rlsdl::SetTargetTexture(nullptr); }

void BeginBlendMode(int mode) { D().blendMode = mode == BLEND_SUBTRACT_COLORS ? mode : BLEND_ALPHA; }
void EndBlendMode(void) { D().blendMode = BLEND_ALPHA; }

// SDL's clear covers the whole output, letterbox bars included: bars stay
// black and only the drawn picture takes the colour.
void ClearBackground(Color color) {
    if (!rlsdl::Ready()) return;
    if (rlsdl::DrawingSurface() == nullptr && Letterboxed()) {
        SDL_SetRenderDrawColor(R(), 0, 0, 0, 255);
        SDL_RenderClear(R());
        SDL_SetRenderDrawColor(R(), color.r, color.g, color.b, color.a);
        SDL_SetRenderDrawBlendMode(R(), SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(R(), nullptr);
        return;
    }
    SDL_SetRenderDrawColor(R(), color.r, color.g, color.b, color.a);
    SDL_RenderClear(R());
}

void DrawPixel(int posX, int posY, Color color) {
    if (!rlsdl::Ready()) return;
    DrawSolid(color, SDL_Rect{posX, posY, 1, 1}, [&](Color) { SDL_RenderDrawPoint(R(), posX, posY); });
}

void DrawLine(int startX, int startY, int endX, int endY, Color color) {
    if (!rlsdl::Ready()) return;
    SDL_Rect box = BoxAround((float)std::min(startX, endX), (float)std::min(startY, endY),
                             (float)std::max(startX, endX), (float)std::max(startY, endY));
    DrawSolid(color, box, [&](Color) { SDL_RenderDrawLine(R(), startX, startY, endX, endY); });
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    DrawRectangleRec(Rectangle{(float)posX, (float)posY, (float)width, (float)height}, color);
}

void DrawRectangleRec(Rectangle rec, Color color) {
    if (!rlsdl::Ready() || rec.width <= 0.0f || rec.height <= 0.0f) return;
    // The pixels whose centres it covers, as GL fills it; SDL's software
    // renderer would truncate fractional edges instead.
    int x0 = (int)std::ceil(rec.x - 0.5f), y0 = (int)std::ceil(rec.y - 0.5f);
    SDL_Rect r{x0, y0, (int)std::ceil(rec.x + rec.width - 0.5f) - x0,
               (int)std::ceil(rec.y + rec.height - 0.5f) - y0};
    if (r.w <= 0 || r.h <= 0) return;
    DrawSolid(color, r, [&](Color) { SDL_RenderFillRect(R(), &r); });
}

void DrawRectangleLines(int posX, int posY, int width, int height, Color color) {
    if (!rlsdl::Ready() || width <= 0 || height <= 0) return;
    SDL_Rect r{posX, posY, width, height};
    DrawSolid(color, r, [&](Color) { SDL_RenderDrawRect(R(), &r); });
}

void DrawCircle(int centerX, int centerY, float radius, Color color) {
    if (!rlsdl::Ready() || !(radius > 0.0f)) return;
    Outline outline;
    AppendArc(outline, (float)centerX, (float)centerY, radius, 0.0f, 2.0f * PI, kCircleSegments);
    outline.pop_back();  // the last point is the first again
    FillOutline(outline, color);
}

// Corner radius from the shorter side; the outline runs through the four
// corner arcs, whose ends the straight sides join.
void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color) {
    if (!rlsdl::Ready() || rec.width <= 0.0f || rec.height <= 0.0f) return;
    if (roundness <= 0.0f) return DrawRectangleRec(rec, color);
    if (roundness > 1.0f) roundness = 1.0f;
    float r = roundness * (rec.width < rec.height ? rec.width : rec.height) / 2.0f;
    if (segments < 4) segments = 4 + static_cast<int>(r / 4.0f);
    float x0 = rec.x + r, x1 = rec.x + rec.width - r;
    float y0 = rec.y + r, y1 = rec.y + rec.height - r;
    Outline outline;
    AppendArc(outline, x0, y0, r, PI, 1.5f * PI, segments);
    AppendArc(outline, x1, y0, r, 1.5f * PI, 2.0f * PI, segments);
    AppendArc(outline, x1, y1, r, 0.0f, 0.5f * PI, segments);
    AppendArc(outline, x0, y1, r, 0.5f * PI, PI, segments);
    FillOutline(outline, color);
}

}  // extern "C"
