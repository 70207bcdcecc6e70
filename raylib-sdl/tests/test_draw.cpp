// test_draw.cpp -- clearing, blending, tinting, shapes and render textures, checked on presented pixels.
#include <cmath>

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
    });
    EXPECT_TRUE(SameColor(TestFramePixel(10, 20), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(39, 59), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(40, 59), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(104, 104), GREEN));
    EXPECT_TRUE(SameColor(TestFramePixel(300, 300), WHITE));
    EXPECT_TRUE(SameColor(TestFramePixel(301, 300), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel(500, 500), BLUE));
    EXPECT_TRUE(SameColor(TestFramePixel(510, 505), BLACK));
}

}  // namespace
