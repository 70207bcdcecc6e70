// draw.cpp -- blending, render targets, clearing and the shapes (pixels, lines, rectangles, circles).
#include <cmath>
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

// Solid colour for the shape calls; opaque colours skip blending (same pixels).
void UseColor(Color c) {
    SDL_SetRenderDrawColor(R(), c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(R(), rlsdl::BlendFor(c.a == 255));
}

SDL_Vertex Vertex(float x, float y, Color c) {
    SDL_Vertex v;
    v.position = SDL_FPoint{x, y};
    v.color = SDL_Color{c.r, c.g, c.b, c.a};
    v.tex_coord = SDL_FPoint{0.0f, 0.0f};
    return v;
}

// Fan of `segments` triangles from (cx, cy) along the arc from angle a0 to a1 (radians).
void AppendFan(std::vector<SDL_Vertex> &out, float cx, float cy, float radius, float a0, float a1,
               int segments, Color c) {
    float step = (a1 - a0) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float t0 = a0 + step * static_cast<float>(i);
        float t1 = t0 + step;
        out.push_back(Vertex(cx, cy, c));
        out.push_back(Vertex(cx + std::cos(t0) * radius, cy + std::sin(t0) * radius, c));
        out.push_back(Vertex(cx + std::cos(t1) * radius, cy + std::sin(t1) * radius, c));
    }
}

void AppendRect(std::vector<SDL_Vertex> &out, float x, float y, float w, float h, Color c) {
    if (w <= 0.0f || h <= 0.0f) return;
    SDL_Vertex a = Vertex(x, y, c), b = Vertex(x + w, y, c);
    SDL_Vertex d = Vertex(x, y + h, c), e = Vertex(x + w, y + h, c);
    out.insert(out.end(), {a, b, e, a, e, d});
}

void DrawTriangles(const std::vector<SDL_Vertex> &vertices, Color c) {
    if (vertices.empty()) return;
    UseColor(c);
    SDL_RenderGeometry(R(), nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

// The window shows the game picture with bars around it (fullscreen on a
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
SDL_BlendMode BlendFor(bool opaqueSource) {
    if (D().blendMode == BLEND_SUBTRACT_COLORS) return SubtractBlend();
    return opaqueSource ? SDL_BLENDMODE_NONE : AlphaBlend();
}

void ResetDrawState() { D() = DrawState{}; }

void SetTargetTexture(SDL_Texture *target) {
    if (!Ready()) return;
    D().target = target;
    SDL_SetRenderTarget(R(), target);
}

SDL_Texture *CurrentTarget() { return D().target; }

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
// black and only the game's picture takes the colour.
void ClearBackground(Color color) {
    if (!rlsdl::Ready()) return;
    if (D().target == nullptr && Letterboxed()) {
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
    UseColor(color);
    SDL_RenderDrawPoint(R(), posX, posY);
}

void DrawLine(int startX, int startY, int endX, int endY, Color color) {
    if (!rlsdl::Ready()) return;
    UseColor(color);
    SDL_RenderDrawLine(R(), startX, startY, endX, endY);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    DrawRectangleRec(Rectangle{(float)posX, (float)posY, (float)width, (float)height}, color);
}

void DrawRectangleRec(Rectangle rec, Color color) {
    if (!rlsdl::Ready() || rec.width <= 0.0f || rec.height <= 0.0f) return;
    UseColor(color);
    SDL_FRect r{rec.x, rec.y, rec.width, rec.height};
    SDL_RenderFillRectF(R(), &r);
}

void DrawRectangleLines(int posX, int posY, int width, int height, Color color) {
    if (!rlsdl::Ready() || width <= 0 || height <= 0) return;
    UseColor(color);
    SDL_Rect r{posX, posY, width, height};
    SDL_RenderDrawRect(R(), &r);
}

void DrawCircle(int centerX, int centerY, float radius, Color color) {
    if (!rlsdl::Ready() || !(radius > 0.0f)) return;
    std::vector<SDL_Vertex> v;
    v.reserve(kCircleSegments * 3);
    AppendFan(v, (float)centerX, (float)centerY, radius, 0.0f, 2.0f * PI, kCircleSegments, color);
    DrawTriangles(v, color);
}

// Corner radius from the shorter side; corner fans, then a middle column and
// the two side strips between the fans.
void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color) {
    if (!rlsdl::Ready() || rec.width <= 0.0f || rec.height <= 0.0f) return;
    if (roundness <= 0.0f) return DrawRectangleRec(rec, color);
    if (roundness > 1.0f) roundness = 1.0f;
    float r = roundness * (rec.width < rec.height ? rec.width : rec.height) / 2.0f;
    if (segments < 4) segments = 4 + static_cast<int>(r / 4.0f);
    float x0 = rec.x + r, x1 = rec.x + rec.width - r;
    float y0 = rec.y + r, y1 = rec.y + rec.height - r;
    std::vector<SDL_Vertex> v;
    v.reserve(static_cast<size_t>(segments) * 12 + 18);
    AppendFan(v, x0, y0, r, PI, 1.5f * PI, segments, color);
    AppendFan(v, x1, y0, r, 1.5f * PI, 2.0f * PI, segments, color);
    AppendFan(v, x1, y1, r, 0.0f, 0.5f * PI, segments, color);
    AppendFan(v, x0, y1, r, 0.5f * PI, PI, segments, color);
    AppendRect(v, x0, rec.y, x1 - x0, rec.height, color);
    AppendRect(v, rec.x, y0, r, y1 - y0, color);
    AppendRect(v, x1, y0, r, y1 - y0, color);
    DrawTriangles(v, color);
}

}  // extern "C"
