// test_draw.cpp -- clearing, blending, tinting, shapes, render textures and
// texture copies (placed, scaled, turned), checked on presented pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "layer_window_env.h"

namespace {

const Color kBackdrop{0, 0, 255, 255};

// A w x h texture of one colour.
Texture2D SolidTexture(int w, int h, Color c) {
    Image image = GenImageColor(w, h, c);
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

// out = src * a + dst * (1 - a), rounded, for one channel.
int Blend(int src, int dst, int alpha) {
    return (int)std::lround(src * alpha / 255.0 + dst * (1 - alpha / 255.0));
}

TEST(Draw, ClearBackgroundFillsTheFrame) {
    for (Color c : {Color{12, 34, 56, 255}, Color{255, 255, 255, 255}, Color{0, 0, 0, 255}}) {
        PresentFrame([&] { ClearBackground(c); });
        for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
            EXPECT_TRUE(SameColor(TestFramePixel(x, y), c)) << "at " << x << ", " << y;
        }
    }
}

TEST(Draw, ClearBackgroundIgnoresBlending) {
    PresentFrame([] {
        ClearBackground(WHITE);
        ClearBackground(Color{10, 20, 30, 128});
    });
    Color got = TestFramePixel(5, 5);
    got.a = 128;  // the window may have no alpha channel
    EXPECT_TRUE(SameColor(got, Color{10, 20, 30, 128})) << "blended with the white below";
}

struct TintCase {
    Color texel;
    Color tint;
};

TEST(Draw, TintMultipliesEachChannel) {
    const TintCase cases[] = {
        {{200, 100, 50, 255}, {128, 255, 64, 255}},
        {{255, 255, 255, 255}, {230, 41, 55, 255}},
        {{90, 180, 240, 255}, {255, 255, 255, 255}},
    };
    for (const TintCase &tc : cases) {
        Texture2D t = SolidTexture(8, 8, tc.texel);
        PresentFrame([&] {
            ClearBackground(BLACK);
            DrawTexture(t, 100, 100, tc.tint);
        });
        Color want{(unsigned char)(tc.texel.r * tc.tint.r / 255),
                   (unsigned char)(tc.texel.g * tc.tint.g / 255),
                   (unsigned char)(tc.texel.b * tc.tint.b / 255), 255};
        EXPECT_TRUE(SameColor(TestFramePixel(104, 104), want, 1));
        EXPECT_TRUE(SameColor(TestFramePixel(99, 104), BLACK)) << "drawn outside its 8 x 8 box";
        EXPECT_TRUE(SameColor(TestFramePixel(108, 104), BLACK)) << "drawn outside its 8 x 8 box";
        UnloadTexture(t);
    }
}

TEST(Draw, HalfTransparentTexelBlendsOverTheWindow) {
    const Color texel{200, 100, 50, 128};
    Texture2D t = SolidTexture(4, 4, texel);
    PresentFrame([&] {
        ClearBackground(kBackdrop);
        DrawTexture(t, 10, 10, WHITE);
    });
    Color want{(unsigned char)Blend(200, 0, 128), (unsigned char)Blend(100, 0, 128),
               (unsigned char)Blend(50, 255, 128), 255};
    Color got = TestFramePixel(11, 11);
    got.a = 255;  // the window may have no alpha channel; see the render-texture case
    EXPECT_TRUE(SameColor(got, want, 1));
    UnloadTexture(t);
}

// Alpha is blended the same way as colour (not SDL's "dst alpha kept" rule).
TEST(Draw, AlphaBlendingAlsoBlendsAlphaInARenderTexture) {
    const Color texel{200, 100, 50, 128};
    Texture2D t = SolidTexture(4, 4, texel);
    RenderTexture2D rt = LoadRenderTexture(16, 16);
    BeginTextureMode(rt);
    ClearBackground(Color{0, 0, 255, 200});
    DrawTexture(t, 0, 0, WHITE);
    EndTextureMode();
    Image image = LoadImageFromTexture(rt.texture);
    ASSERT_NE(image.data, nullptr);
    // Rows come back bottom-up: texture row 0 is image row 15.
    const Color *px = static_cast<const Color *>(image.data);
    Color got = px[15 * 16 + 1];
    Color want{(unsigned char)Blend(200, 0, 128), (unsigned char)Blend(100, 0, 128),
               (unsigned char)Blend(50, 255, 128), (unsigned char)Blend(128, 200, 128)};
    EXPECT_TRUE(SameColor(got, want, 1));
    UnloadImage(image);
    UnloadRenderTexture(rt);
    UnloadTexture(t);
}

TEST(Draw, SubtractModeCutsATransparentDiscOutOfOpaqueBlack) {
    RenderTexture2D rt = LoadRenderTexture(800, 600);
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    BeginBlendMode(BLEND_SUBTRACT_COLORS);
    DrawCircle(200, 150, 60, WHITE);
    EndBlendMode();
    EndTextureMode();

    Image image = LoadImageFromTexture(rt.texture);
    ASSERT_NE(image.data, nullptr);
    const Color *px = static_cast<const Color *>(image.data);
    int flippedCentre = (599 - 150) * 800 + 200;  // read back bottom-up
    EXPECT_TRUE(SameColor(px[flippedCentre], Color{255, 255, 255, 0}));
    EXPECT_TRUE(SameColor(px[(599 - 150) * 800 + 300], BLACK));
    UnloadImage(image);

    // Drawn over red, the field stays black and the disc shows red through,
    // mirrored because render textures show upside down.
    PresentFrame([&] {
        ClearBackground(RED);
        DrawTexture(rt.texture, 0, 0, WHITE);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(200, 599 - 150), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(200, 150), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(600, 449), BLACK));
    UnloadRenderTexture(rt);
}

TEST(Draw, RenderTextureShowsItsTopRowAtTheBottom) {
    RenderTexture2D rt = LoadRenderTexture(100, 100);
    BeginTextureMode(rt);
    ClearBackground(GREEN);
    DrawRectangle(0, 0, 100, 1, RED);  // top row only
    EndTextureMode();
    PresentFrame([&] {
        ClearBackground(BLACK);
        DrawTexture(rt.texture, 50, 50, WHITE);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(60, 149), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(60, 50), GREEN));
    EXPECT_TRUE(SameColor(TestFramePixel(60, 148), GREEN));
    UnloadRenderTexture(rt);
}

struct ShapeCase {
    const char *name;
    void (*draw)();
    int left, top, width, height;  // the shape's box
};

const ShapeCase kShapes[] = {
    {"circle", [] { DrawCircle(400, 300, 50, WHITE); }, 350, 250, 100, 100},
    {"pill",
     [] {
         DrawRectangleRounded(Rectangle{250, 240, 309, 54}, 1.0f, 10, WHITE);
     },
     250, 240, 309, 54},
    {"rounded",
     [] {
         DrawRectangleRounded(Rectangle{100, 100, 200, 100}, 0.5f, 8, WHITE);
     },
     100, 100, 200, 100},
    {"disc",
     [] {
         DrawRectangleRounded(Rectangle{10, 10, 10, 10}, 1.0f, 10, WHITE);
     },
     10, 10, 10, 10},
};

TEST(Draw, ShapesCoverTheirCentreAndLeaveTheirCorners) {
    for (const ShapeCase &s : kShapes) {
        PresentFrame([&] {
            ClearBackground(BLACK);
            s.draw();
        });
        int r = s.left + s.width - 1, b = s.top + s.height - 1;
        EXPECT_TRUE(SameColor(TestFramePixel(s.left + s.width / 2, s.top + s.height / 2), WHITE)) << s.name;
        for (auto [x, y] : {std::pair{s.left, s.top}, {r, s.top}, {s.left, b}, {r, b}}) {
            EXPECT_TRUE(SameColor(TestFramePixel(x, y), BLACK)) << s.name << " corner " << x << ", " << y;
        }
    }
}

TEST(Draw, PillEndsAreHalfCirclesOfRadius27) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawRectangleRounded(Rectangle{250, 240, 309, 54}, 1.0f, 10, WHITE);
    });
    // Middle of each end is filled to the edge; 27 px in from the end, the
    // straight part begins and spans the full height.
    EXPECT_TRUE(SameColor(TestFramePixel(251, 267), WHITE));
    EXPECT_TRUE(SameColor(TestFramePixel(557, 267), WHITE));
    EXPECT_TRUE(SameColor(TestFramePixel(280, 241), WHITE));
    EXPECT_TRUE(SameColor(TestFramePixel(260, 245), BLACK));
}

TEST(Draw, RoundnessZeroDrawsAPlainRectangle) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawRectangleRounded(Rectangle{100, 100, 50, 40}, 0.0f, 10, WHITE);
    });
    for (auto [x, y] : {std::pair{100, 100}, {149, 100}, {100, 139}, {149, 139}}) {
        EXPECT_TRUE(SameColor(TestFramePixel(x, y), WHITE)) << x << ", " << y;
    }
    EXPECT_TRUE(SameColor(TestFramePixel(150, 100), BLACK));
}

TEST(Draw, ZeroOrNegativeRadiusLeavesNoOpening) {
    for (float radius : {0.0f, -5.0f}) {
        PresentFrame([&] {
            ClearBackground(BLACK);
            DrawCircle(400, 300, radius, WHITE);
        });
        EXPECT_TRUE(SameColor(TestFramePixel(401, 301), BLACK));
        EXPECT_TRUE(SameColor(TestFramePixel(398, 298), BLACK));
    }
}

TEST(Draw, RectanglesAndPixelsLandOnTheirPixels) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawRectangle(10, 20, 30, 40, RED);
        DrawRectangleRec(Rectangle{100, 100, 5, 5}, GREEN);
        DrawPixel(300, 300, WHITE);
        DrawRectangleLines(500, 500, 20, 10, BLUE);
        DrawLine(600, 100, 640, 100, YELLOW);
        DrawLine(700, 100, 700, 140, YELLOW);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(10, 20), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(39, 59), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(40, 59), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(104, 104), GREEN));
    EXPECT_TRUE(SameColor(TestFramePixel(300, 300), WHITE));
    EXPECT_TRUE(SameColor(TestFramePixel(301, 300), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(500, 500), BLUE));
    EXPECT_TRUE(SameColor(TestFramePixel(510, 505), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(620, 100), YELLOW)) << "horizontal line";
    EXPECT_TRUE(SameColor(TestFramePixel(620, 98), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(620, 102), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(700, 120), YELLOW)) << "vertical line";
    EXPECT_TRUE(SameColor(TestFramePixel(698, 120), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(702, 120), BLACK));
}

// ---------------------------------------------------------------------------
// Texture copies: each pixel whose centre lies inside the drawn quad takes
// the texel under that centre, as a point-filtered quad in GL does.
// ---------------------------------------------------------------------------

// A 4 x 4 texture whose texels all differ: red counts columns, green rows.
Color GridTexel(int column, int row) {
    return Color{(unsigned char)(30 + 60 * column), (unsigned char)(30 + 60 * row), 200, 255};
}

// A w x h texture whose texel (column, row) is texelAt(column, row).
using TexelFn = Color (*)(int column, int row);
Texture2D TextureOf(int w, int h, TexelFn texelAt) {
    Image image = GenImageColor(w, h, BLACK);
    Color *px = static_cast<Color *>(image.data);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) px[row * w + column] = texelAt(column, row);
    }
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

Texture2D GridTexture() { return TextureOf(4, 4, GridTexel); }

struct QuadCase {
    const char *name;
    Rectangle source;  // negative sizes mirror
    Rectangle dest;
    Vector2 origin;
    float rotation;
    bool viaEx;  // drawn with DrawTextureEx (whole texture, square dest, origin 0)
};

// What a pixel centre (cx, cy) should show, worked out from the quad in
// double precision: a texel (as `texelAt` colours them), the backdrop, or
// nothing to check when the centre lies within `margin` of an edge or of a
// texel boundary.
enum class Expect { Texel, Backdrop, Either };
Expect ExpectedAt(const QuadCase &q, TexelFn texelAt, double cx, double cy, Color *texel) {
    const double margin = 0.02;
    const double a = -q.rotation * M_PI / 180.0;
    const double dx = cx - q.dest.x, dy = cy - q.dest.y;
    const double x = dx * std::cos(a) - dy * std::sin(a) + q.origin.x;
    const double y = dx * std::sin(a) + dy * std::cos(a) + q.origin.y;
    const double w = q.dest.width, h = q.dest.height;
    if (x < -margin || y < -margin || x > w + margin || y > h + margin) return Expect::Backdrop;
    if (x < margin || y < margin || x > w - margin || y > h - margin) return Expect::Either;
    const double sw = std::fabs(q.source.width), sh = std::fabs(q.source.height);
    double u = x / w * sw, v = y / h * sh;  // texels into the source rectangle
    if (std::fabs(u - std::round(u)) < margin * sw / w || std::fabs(v - std::round(v)) < margin * sh / h)
        return Expect::Either;
    if (q.source.width < 0) u = sw - u;
    if (q.source.height < 0) v = sh - v;
    *texel = texelAt((int)std::floor(q.source.x + u), (int)std::floor(q.source.y + v));
    return Expect::Texel;
}

// Pixels of a width x height picture, every `step`th column and row, that
// show something else than ExpectedAt says, and the first of them.
struct QuadCheck {
    int checked = 0;
    int wrong = 0;
    std::string first;
};
template <typename PixelFn>
QuadCheck CheckQuad(const QuadCase &q, TexelFn texelAt, int width, int height, int step, PixelFn pixelAt) {
    const float reach = std::hypot(q.dest.width, q.dest.height) + 2;
    const int left = std::max(0, (int)(q.dest.x - reach)),
              right = std::min(width - 1, (int)(q.dest.x + reach));
    const int top = std::max(0, (int)(q.dest.y - reach)),
              bottom = std::min(height - 1, (int)(q.dest.y + reach));
    QuadCheck check;
    for (int y = top; y <= bottom; y += step) {
        for (int x = left; x <= right; x += step) {
            Color want = kBackdrop;
            if (ExpectedAt(q, texelAt, x + 0.5, y + 0.5, &want) == Expect::Either) continue;
            ++check.checked;
            Color got = pixelAt(x, y);
            if (testkit::ColorsNear(Color{got.r, got.g, got.b, 255}, want, 1)) continue;
            if (check.wrong++ == 0) {
                check.first = "at " + std::to_string(x) + ", " + std::to_string(y) + ": " +
                              testkit::ColorText(got) + " instead of " + testkit::ColorText(want);
            }
        }
    }
    return check;
}

const QuadCase kQuads[] = {
    {"scaled 2.5 x 1.75 at a fractional corner", {0, 0, 4, 4}, {20.6f, 30.2f, 10, 7}, {0, 0}, 0, false},
    {"enlarged 7 x 5, corner just past a pixel's middle", {0, 0, 4, 4}, {100.5f, 40.7f, 28, 20}, {0, 0}, 0, false},
    {"shrunk to 3 x 3: a texel column and row left out", {0, 0, 4, 4}, {60, 60, 3, 3}, {0, 0}, 0, false},
    {"part of it, mirrored both ways, scaled", {1, 1, -3, -2}, {200.3f, 50.8f, 13, 9}, {0, 0}, 0, false},
    {"turned 30 degrees about its middle", {0, 0, 4, 4}, {300, 300, 40, 24}, {20, 12}, 30, false},
    {"turned -135 degrees about a corner", {0, 0, 4, 4}, {500.25f, 200.5f, 30, 30}, {0, 0}, -135, false},
    {"turned 90 degrees, mirrored", {0, 0, -4, 4}, {650, 400, 36, 20}, {18, 10}, 90, false},
    {"DrawTextureEx: scaled 6, turned 60 degrees about its corner", {0, 0, 4, 4}, {400.5f, 450.2f, 24, 24},
     {0, 0}, 60, true},
    {"8000 x 8000, turned half a degree about the window's middle", {0, 0, 4, 4}, {400, 300, 8000, 8000},
     {4000, 4000}, 0.5f, false},
    {"9000 x 7000 past three sides of the window, scaled 2250 x 1750", {0, 0, 4, 4},
     {-6500.3f, -6650.6f, 9000, 7000}, {0, 0}, 0, false},
    {"7500 x 7800 turned about a corner far off the window", {0, 0, 4, 4}, {-7000, -7300, 7500, 7800}, {0, 0},
     0.5f, false},
};

TEST(Draw, ScaledAndTurnedTexturesTakeTheTexelUnderEachPixelCentre) {
    Texture2D grid = GridTexture();
    ASSERT_NE(grid.id, 0u);
    for (const QuadCase &q : kQuads) {
        PresentFrame([&] {
            ClearBackground(kBackdrop);
            if (q.viaEx) {
                DrawTextureEx(grid, Vector2{q.dest.x, q.dest.y}, q.rotation, q.dest.width / 4, WHITE);
            } else {
                DrawTexturePro(grid, q.source, q.dest, q.origin, q.rotation, WHITE);
            }
        });
        QuadCheck check = CheckQuad(q, GridTexel, 800, 600, 1, TestFramePixel);
        EXPECT_GT(check.checked, 50) << q.name;
        EXPECT_EQ(check.wrong, 0) << q.name << "; first " << check.first;
    }
    UnloadTexture(grid);
}

// DrawTextureRec draws the part of a texture a rectangle picks, at its own
// size, its top-left corner at the position; DrawTextureV draws the whole
// texture with its top-left corner at the position. A fractional position
// lands on the pixels whose centres the copy covers.
TEST(Draw, DrawTextureRecAndVPlaceTheTopLeftCornerAtThePosition) {
    Texture2D grid = GridTexture();
    PresentFrame([&] {
        ClearBackground(kBackdrop);
        DrawTextureRec(grid, Rectangle{1, 2, 2, 2}, Vector2{40, 50}, WHITE);
        DrawTextureV(grid, Vector2{100, 100}, WHITE);
        DrawTextureV(grid, Vector2{200.4f, 200.6f}, WHITE);  // lands on (200, 201)
        DrawTextureRec(grid, Rectangle{0, 0, 2, 1}, Vector2{300.6f, 300.4f}, WHITE);  // on (301, 300)
    });
    EXPECT_TRUE(SameColor(TestFramePixel(40, 50), GridTexel(1, 2)));
    EXPECT_TRUE(SameColor(TestFramePixel(41, 51), GridTexel(2, 3)));
    EXPECT_TRUE(SameColor(TestFramePixel(42, 50), kBackdrop)) << "only two columns";
    EXPECT_TRUE(SameColor(TestFramePixel(40, 52), kBackdrop)) << "only two rows";
    EXPECT_TRUE(SameColor(TestFramePixel(39, 50), kBackdrop));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_TRUE(SameColor(TestFramePixel(100 + column, 100 + row), GridTexel(column, row)));
            EXPECT_TRUE(SameColor(TestFramePixel(200 + column, 201 + row), GridTexel(column, row)));
        }
    }
    EXPECT_TRUE(SameColor(TestFramePixel(104, 100), kBackdrop));
    EXPECT_TRUE(SameColor(TestFramePixel(200, 200), kBackdrop));
    EXPECT_TRUE(SameColor(TestFramePixel(301, 300), GridTexel(0, 0)));
    EXPECT_TRUE(SameColor(TestFramePixel(302, 300), GridTexel(1, 0)));
    EXPECT_TRUE(SameColor(TestFramePixel(300, 300), kBackdrop));
    EXPECT_TRUE(SameColor(TestFramePixel(303, 300), kBackdrop));
    UnloadTexture(grid);
}

// A negative source width mirrors the part the rectangle picks, in place.
TEST(Draw, DrawTextureRecWithANegativeWidthMirrorsThePart) {
    Texture2D grid = GridTexture();
    PresentFrame([&] {
        ClearBackground(kBackdrop);
        DrawTextureRec(grid, Rectangle{0, 1, -3, 1}, Vector2{10, 10}, WHITE);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(10, 10), GridTexel(2, 1)));
    EXPECT_TRUE(SameColor(TestFramePixel(11, 10), GridTexel(1, 1)));
    EXPECT_TRUE(SameColor(TestFramePixel(12, 10), GridTexel(0, 1)));
    EXPECT_TRUE(SameColor(TestFramePixel(13, 10), kBackdrop));
    UnloadTexture(grid);
}

// Scaled into a render texture, where the layer blends on the software
// renderer: the quad's texels, and the target's own pixels around it.
TEST(Draw, ScaledCopyIntoARenderTextureKeepsWhatIsAroundIt) {
    Texture2D grid = GridTexture();
    RenderTexture2D rt = LoadRenderTexture(32, 32);
    BeginTextureMode(rt);
    ClearBackground(kBackdrop);
    DrawTexturePro(grid, Rectangle{0, 0, 4, 4}, Rectangle{4.3f, 4.3f, 6, 6}, Vector2{0, 0}, 0, WHITE);
    EndTextureMode();
    Image image = LoadImageFromTexture(rt.texture);
    ASSERT_NE(image.data, nullptr);
    const Color *px = static_cast<const Color *>(image.data);
    auto at = [&](int x, int y) { return px[(31 - y) * 32 + x]; };  // rows come back bottom-up
    // Pixels 4..9 (centres 4.5..9.5 inside [4.3, 10.3)); texel floor((x + 0.5 - 4.3) / 1.5).
    EXPECT_TRUE(SameColor(at(4, 4), GridTexel(0, 0)));
    EXPECT_TRUE(SameColor(at(5, 5), GridTexel(0, 0)));
    EXPECT_TRUE(SameColor(at(6, 4), GridTexel(1, 0)));
    EXPECT_TRUE(SameColor(at(9, 9), GridTexel(3, 3)));
    EXPECT_TRUE(SameColor(at(3, 4), kBackdrop));
    EXPECT_TRUE(SameColor(at(10, 9), kBackdrop));
    EXPECT_TRUE(SameColor(at(9, 10), kBackdrop));
    UnloadImage(image);
    UnloadRenderTexture(rt);
    UnloadTexture(grid);
}

// An 800 x 600 texture whose texels all differ by at least 4 in a channel:
// red and green count columns and rows in fours, blue their sixty-fourths.
Color CoordinateTexel(int column, int row) {
    return Color{(unsigned char)(column % 64 * 4), (unsigned char)(row % 64 * 4),
                 (unsigned char)(column / 64 * 16 + row / 64), 255};
}

// A caller that zooms: the whole window shows a smaller part of the texture
// each frame, 100 source rectangles from 800 x 600 down to 8 x 6 about its
// middle. Each frame shows the texels GL shows, and what the layer keeps to
// resample them stays within a few windows' worth, however many rectangles
// it has met and however large a quad it has been asked for.
TEST(Draw, ZoomingAcross100SourceRectanglesKeepsItsMemoryBounded) {
    Texture2D texture = TextureOf(800, 600, CoordinateTexel);
    ASSERT_NE(texture.id, 0u);
    for (int step = 0; step < 100; ++step) {
        const QuadCase q{"zoom", {4.0f * step, 3.0f * step, 800.0f - 8 * step, 600.0f - 6 * step},
                         {0, 0, 800, 600}, {0, 0}, 0, false};
        PresentFrame([&] {
            ClearBackground(kBackdrop);
            DrawTexturePro(texture, q.source, q.dest, q.origin, q.rotation, WHITE);
        });
        QuadCheck check = CheckQuad(q, CoordinateTexel, 800, 600, 3, TestFramePixel);
        EXPECT_GT(check.checked, 1000) << "step " << step;
        ASSERT_EQ(check.wrong, 0) << "step " << step << "; first " << check.first;
    }

    // A quad 250 times the window's size, into a small render texture.
    Texture2D grid = GridTexture();
    RenderTexture2D rt = LoadRenderTexture(64, 48);
    const QuadCase huge{"huge", {0, 0, 4, 4}, {32, 24, 8000, 8000}, {4000, 4000}, -0.5f, false};
    BeginTextureMode(rt);
    ClearBackground(kBackdrop);
    DrawTexturePro(grid, huge.source, huge.dest, huge.origin, huge.rotation, WHITE);
    EndTextureMode();
    Image image = LoadImageFromTexture(rt.texture);
    ASSERT_NE(image.data, nullptr);
    const Color *px = static_cast<const Color *>(image.data);
    QuadCheck check = CheckQuad(huge, GridTexel, 64, 48, 1, [&](int x, int y) { return px[(47 - y) * 64 + x]; });
    EXPECT_GT(check.checked, 1000);
    EXPECT_EQ(check.wrong, 0) << "into a render texture; first " << check.first;
    UnloadImage(image);

    // And onto the window, turned the other way.
    QuadCase onWindow = huge;
    onWindow.dest = Rectangle{400, 300, 8000, 8000};
    onWindow.rotation = 0.5f;
    PresentFrame([&] {
        ClearBackground(kBackdrop);
        DrawTexturePro(grid, onWindow.source, onWindow.dest, onWindow.origin, onWindow.rotation, WHITE);
    });
    check = CheckQuad(onWindow, GridTexel, 800, 600, 3, TestFramePixel);
    EXPECT_EQ(check.wrong, 0) << "onto the window; first " << check.first;

    // The patch is never larger than the window; the texels kept are at most
    // the textures' own, and with the patch that is under three windows' worth.
    int patchWidth = 0, patchHeight = 0;
    TestResamplePatchSize(&patchWidth, &patchHeight);
    EXPECT_LE(patchWidth, 800);
    EXPECT_LE(patchHeight, 600);
    EXPECT_LE(TestResampleBytesKept(), 3L * 800 * 600 * 4);
    UnloadRenderTexture(rt);
    UnloadTexture(grid);
    UnloadTexture(texture);
}

}  // namespace
