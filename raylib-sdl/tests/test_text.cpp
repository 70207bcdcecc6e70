// test_text.cpp -- measuring and drawing text: UTF-8, scale, spacing, newlines, rotation, DrawText.
//
// The tiny fixture font has solid glyph boxes, so a glyph's place on screen can
// be read back as a box of ink. Its table (advance, rectangle, offset):
//   ' ' 4, 0 x 0      '?' 5, 4 x 8 @ (0, 1)    'A' 7, 6 x 8 @ (1, 2)
//   'B' 6, 5 x 6 (128 grey) @ (0, 0)           U+0416 9, 8 x 8 @ (0, 1)
//   'C' advance 0, 5 x 5 @ (2, 0)
#include <cmath>
#include <string>
#include <vector>

#include "layer_window_env.h"

namespace {

const std::string kTinyFont = testkit::SourcePath("raylib-sdl/tests/fixtures/tinyfont.fnt");
const Color kGreen{0, 255, 0, 255};

class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = LoadFont(kTinyFont.c_str()); }
    static void TearDownTestSuite() { UnloadFont(font_); }
    void SetUp() override { ASSERT_EQ(font_.baseSize, 10) << "fixture font did not load"; }
    static Font font_;
};
Font Text::font_{};

bool IsInk(Color c) { return c.r > 0 || c.g > 0 || c.b > 0; }

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

struct Utf8Case {
    const char *text;
    float width;     // sum of advances at scale 1
    int codepoints;  // each adds one spacing after the first
};

TEST_F(Text, DecodesUtf8AndCountsEachInvalidByteAsOneQuestionMark) {
    const Utf8Case cases[] = {
        {"AB", 13, 2},
        {"\xD0\x96", 9, 1},  // U+0416, two bytes
        {"A\xD0\x96"
         "B",
         22, 3},
        {"C", 7, 1},                 // advance 0: rectangle width + offset
        {"Z", 5, 1},                 // missing: drawn and measured as '?'
        {"\xF0\x9F\x98\x80", 5, 1},  // valid four-byte code point, missing
        {"A\xFF", 12, 2},            // byte that never starts a sequence
        {"\x96", 5, 1},              // lone continuation byte
        {"\xD0", 5, 1},              // sequence cut by the end of the text
        {"\xD0"
         "A",
         12, 2},  // sequence cut by an ASCII byte
        {"\xE2\x82"
         "B",
         16, 3},                      // two bytes of a three-byte sequence
        {"\xC0\x80", 10, 2},          // overlong encoding
        {"\xED\xA0\x80", 15, 3},      // UTF-16 surrogate
        {"\xF4\x90\x80\x80", 20, 4},  // beyond U+10FFFF
        {" A ", 15, 3},
    };
    for (const Utf8Case &c : cases) {
        const Vector2 tight = MeasureTextEx(font_, c.text, 10, 0);
        const Vector2 spaced = MeasureTextEx(font_, c.text, 10, 1);
        EXPECT_FLOAT_EQ(tight.x, c.width) << testing::PrintToString(c.text);
        EXPECT_FLOAT_EQ(spaced.x, c.width + c.codepoints - 1) << testing::PrintToString(c.text);
        EXPECT_FLOAT_EQ(tight.y, 10) << testing::PrintToString(c.text);
    }
}

struct MeasureCase {
    const char *text;
    float size, spacing;
    Vector2 want;
};

TEST_F(Text, MeasuresAdvancesTimesScalePlusSpacingAndLines) {
    const MeasureCase cases[] = {
        {"AB", 20, 3, {29, 20}},     // (7 + 6) * 2 + 1 * 3
        {"AB", 15, 0.5f, {20, 15}},  // 13 * 1.5 + 0.5
        {"ABC", 20, 3, {46, 20}},    // (7 + 6 + 7) * 2 + 2 * 3
        {"", 20, 3, {-3, 20}},       // empty: -spacing wide, one line high
        {"", 10, 0, {0, 10}},          {"", 50, 1, {-1, 50}},
        {"AB\nA", 20, 1, {27, 50}},     // widest line; 20 + 1.5 * 20
        {"A\n\nABB", 20, 1, {40, 80}},  // the empty middle line still adds 1.5 lines
        {"\n", 10, 1, {-1, 25}},
    };
    for (const MeasureCase &c : cases) {
        const Vector2 got = MeasureTextEx(font_, c.text, c.size, c.spacing);
        EXPECT_FLOAT_EQ(got.x, c.want.x) << testing::PrintToString(c.text) << " at " << c.size;
        EXPECT_FLOAT_EQ(got.y, c.want.y) << testing::PrintToString(c.text) << " at " << c.size;
    }
}

TEST(BuiltinText, MeasureTextUsesTheBuiltinFontWithSizeAtLeast10) {
    const Font builtin = GetFontDefault();
    for (int size : {10, 20, 25, 40}) {
        const Vector2 ex = MeasureTextEx(builtin, "Loading...", size, size / 10);
        EXPECT_EQ(MeasureText("Loading...", size), static_cast<int>(ex.x)) << size;
    }
    EXPECT_EQ(MeasureText("Score", 3), MeasureText("Score", 10));
    EXPECT_GT(MeasureText("Score", 10), 0);
    EXPECT_EQ(MeasureText(nullptr, 20), 0);
}

// ---------------------------------------------------------------------------
// Drawing, read back from the presented frame
// ---------------------------------------------------------------------------

// Expects a solid box [x0, x1) x [y0, y1) of `ink`, and background just outside each side.
void ExpectBox(int x0, int y0, int x1, int y1, Color ink, int tolerance = 1) {
    EXPECT_TRUE(SameColor(TestFramePixel((x0 + x1) / 2, (y0 + y1) / 2), ink, tolerance)) << "centre";
    EXPECT_TRUE(SameColor(TestFramePixel(x0, y0), ink, tolerance)) << "top-left " << x0 << "," << y0;
    EXPECT_TRUE(SameColor(TestFramePixel(x1 - 1, y1 - 1), ink, tolerance)) << "bottom-right";
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    EXPECT_FALSE(IsInk(TestFramePixel(x0 - 1, my))) << "left of " << x0;
    EXPECT_FALSE(IsInk(TestFramePixel(x1, my))) << "right of " << x1;
    EXPECT_FALSE(IsInk(TestFramePixel(mx, y0 - 1))) << "above " << y0;
    EXPECT_FALSE(IsInk(TestFramePixel(mx, y1))) << "below " << y1;
}

TEST_F(Text, DrawTextExPlacesScaledGlyphBoxesAtPenPlusOffset) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawTextEx(font_, "AB", Vector2{100, 100}, 20, 3, WHITE);
    });
    ExpectBox(102, 104, 114, 120, WHITE);                         // 'A': offset (1, 2) * 2, 6 x 8 * 2
    ExpectBox(117, 100, 127, 112, Color{128, 128, 128, 255}, 3);  // 'B' at pen 7 * 2 + 3
}

// The first pixel a copy starting at `edge` covers, and one past the last for
// `length`: a pixel is covered when its centre is (left edge in, right out).
int FirstCovered(float edge) { return (int)std::ceil(edge - 0.5f); }
int PastCovered(float edge, float length) { return (int)std::ceil(edge + length - 0.5f); }

struct ScaledGlyphCase {
    Vector2 position;
    float size;  // the fixture's base size is 10
};

// 'A' (6 x 8 at offset (1, 2)) drawn at sizes other than the base size and at
// fractional positions covers exactly the pixels whose centres its scaled box
// covers, on either renderer.
TEST_F(Text, ScaledGlyphsCoverThePixelsWhoseCentresTheyCover) {
    const ScaledGlyphCase cases[] = {
        {{100.3f, 100.4f}, 15}, {{300.7f, 100.2f}, 25}, {{500.5f, 100.6f}, 7}, {{600.6f, 300.7f}, 33},
    };
    for (const ScaledGlyphCase &c : cases) {
        PresentFrame([&] {
            ClearBackground(BLACK);
            DrawTextEx(font_, "A", c.position, c.size, 0, WHITE);
        });
        const float scale = c.size / 10;
        const float left = c.position.x + 1 * scale, top = c.position.y + 2 * scale;
        SCOPED_TRACE(testing::Message() << "size " << c.size << " at " << c.position.x << ", " << c.position.y);
        ExpectBox(FirstCovered(left), FirstCovered(top), PastCovered(left, 6 * scale), PastCovered(top, 8 * scale),
                  WHITE);
    }
}

TEST_F(Text, DrawTextExHandlesNewlinesCyrillicAndInvalidBytes) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawTextEx(font_, "A\nA", Vector2{300, 100}, 10, 0, WHITE);
        DrawTextEx(font_, "\xD0\x96", Vector2{400, 100}, 20, 1, WHITE);
        DrawTextEx(font_, "\xFF", Vector2{500, 100}, 10, 1, WHITE);
        DrawTextEx(font_, " A", Vector2{600, 100}, 10, 2, WHITE);
    });
    ExpectBox(301, 102, 307, 110, WHITE);  // first line
    ExpectBox(301, 117, 307, 125, WHITE);  // second line, 1.5 * 10 lower
    ExpectBox(400, 102, 416, 118, WHITE);  // U+0416 at scale 2
    ExpectBox(500, 101, 504, 109, WHITE);  // invalid byte drawn as '?'
    ExpectBox(607, 102, 613, 110, WHITE);  // the space advances 4 + 2 without ink
}

struct RotationCase {
    Vector2 origin;
    float rotation;
    int x0, y0, x1, y1;  // where the 'A' box lands
};

// 'A' at size 20 covers (2, 4)-(14, 20) of the text; it is shifted by -origin,
// then turned about the position (200, 200), clockwise on screen.
TEST_F(Text, DrawTextProRotatesAboutThePositionAfterTheOriginShift) {
    const RotationCase cases[] = {
        {{0, 0}, 0, 202, 204, 214, 220},  {{5, 3}, 0, 197, 201, 209, 217},   {{0, 0}, 90, 180, 202, 196, 214},
        {{5, 0}, 90, 180, 197, 196, 209}, {{0, 0}, 180, 186, 180, 198, 196},
    };
    for (const RotationCase &c : cases) {
        PresentFrame([&] {
            ClearBackground(BLACK);
            DrawTextPro(font_, "A", Vector2{200, 200}, c.origin, c.rotation, 20, 1, WHITE);
        });
        SCOPED_TRACE(testing::Message()
                     << "rotation " << c.rotation << " origin " << c.origin.x << "," << c.origin.y);
        ExpectBox(c.x0, c.y0, c.x1, c.y1, WHITE);
    }
}

TEST(BuiltinText, DrawTextDrawsOurPixelGlyphsScaled) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawText("H", 50, 50, 20, WHITE);  // scale 2, art from row 1 of the cell
    });
    EXPECT_TRUE(SameColor(TestFramePixel(50, 52), WHITE));  // left stem, top
    EXPECT_TRUE(SameColor(TestFramePixel(59, 65), WHITE));  // right stem, bottom
    EXPECT_TRUE(SameColor(TestFramePixel(54, 58), WHITE));  // the bar
    EXPECT_TRUE(SameColor(TestFramePixel(53, 53), BLACK));  // inside, above the bar
    EXPECT_TRUE(SameColor(TestFramePixel(54, 51), BLACK));  // the empty top row of the cell
}

TEST(BuiltinText, DrawTextRaisesSizeTo10) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawText("I", 10, 10, 1, WHITE);
        DrawText("I", 40, 10, 10, WHITE);
    });
    for (int y = 8; y < 22; ++y) {
        EXPECT_TRUE(SameColor(TestFramePixel(11, y), TestFramePixel(41, y))) << "row " << y;
    }
    EXPECT_TRUE(SameColor(TestFramePixel(11, 14), WHITE));
}

// The shell's first frame: green "Loading..." at (0, 0), size 20, on black.
TEST(BuiltinText, LoadingLineIsVisibleInTheTopLeftOnly) {
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawText("Loading...", 0, 0, 20, kGreen);
    });
    const int width = MeasureText("Loading...", 20);
    ASSERT_GT(width, 40);
    ASSERT_LT(width, 200);
    int inside = 0, outside = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 400; ++x) {
            const Color c = TestFramePixel(x, y);
            if (!IsInk(c)) continue;
            const bool inBox = x < width && y < 20;
            if (inBox && SameColor(c, kGreen)) ++inside;
            if (!inBox) ++outside;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(Text, NullTextIsHarmless) {
    EXPECT_EQ(MeasureTextEx(font_, nullptr, 20, 1).x, 0);
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawTextEx(font_, nullptr, Vector2{0, 0}, 20, 1, WHITE);
        DrawTextPro(font_, nullptr, Vector2{0, 0}, Vector2{0, 0}, 45, 20, 1, WHITE);
        DrawText(nullptr, 0, 0, 20, WHITE);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(5, 5), BLACK));
}

}  // namespace
