// test_widgets.cpp -- buttons and the wavy label, checked on the presented frame.
//
// Geometry is checked with a tiny font built here: 'H' is a solid 10 x 10
// white block with a 42 px advance (43 with the spacing), so "HHHHHHH"
// measures exactly 300 x 50 at size 50 and every glyph's place can be read
// off the pixels. The Cyrillic
// check uses the real DefaultFont from data/.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "gui/GUI.h"
#include "screens_harness.h"

namespace {

constexpr Color kHover = {127, 106, 79, 255};
constexpr Color kIdle = {76, 63, 47, 255};
constexpr Color kBlack = {0, 0, 0, 255};
constexpr Color kWhite = {255, 255, 255, 255};
const std::string kLabel300 = "HHHHHHH";  // 7 x 42 + 6 x spacing 1 = 300

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreensOpenWindow();
        saved = DefaultFont;
        DefaultFont = BlockFont();
    }
    void TearDown() override {
        UnloadTexture(DefaultFont.texture);
        delete[] DefaultFont.recs;
        delete[] DefaultFont.glyphs;
        DefaultFont = saved;
        TestMouseButton(MOUSE_BUTTON_LEFT, false);
        TestPollInput();
    }

    static Font BlockFont() {
        Image white = GenImageColor(10, 10, kWhite);
        Font font{};
        font.baseSize = 50;
        font.glyphCount = 1;
        font.texture = LoadTextureFromImage(white);
        UnloadImage(white);
        font.recs = new Rectangle[1]{{0, 0, 10, 10}};
        font.glyphs = new GlyphInfo[1]{};
        font.glyphs[0].value = 'H';
        font.glyphs[0].advanceX = 42;
        return font;
    }

    // One presented frame on black with `draw` inside it.
    static void Frame(const std::function<void()> &draw) {
        BeginDrawing();
        ClearBackground(kBlack);
        draw();
        EndDrawing();
    }

    static bool CentreButtonFrame(float y, float size, const std::string &label) {
        bool clicked = false;
        Frame([&] { clicked = GUI::ButtonCenter(y, size, label); });
        return clicked;
    }

    Font saved{};
};

#define EXPECT_PIXEL(x, y, colour)                                                                        \
    EXPECT_TRUE(SameColor(TestFramePixel(x, y), colour, 2))                                               \
        << "pixel (" << (x) << ", " << (y) << ") is " << ColorText(TestFramePixel(x, y)) << ", expected " \
        << ColorText(colour)

TEST_F(WidgetTest, CentredButtonCoversItsRectangleWithLabelInset) {
    ScreensMoveMouse(5, 5);
    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300));
    // Rectangle (250, 240, 309, 54) as a pill of radius 27: its straight part
    // spans x 277..532; its bounding box corners stay background.
    EXPECT_PIXEL(400, 290, kIdle);
    EXPECT_PIXEL(278, 240, kIdle);
    EXPECT_PIXEL(531, 293, kIdle);
    EXPECT_PIXEL(400, 239, kBlack);
    EXPECT_PIXEL(400, 294, kBlack);
    EXPECT_PIXEL(250, 267, kIdle);
    EXPECT_PIXEL(558, 267, kIdle);
    EXPECT_PIXEL(249, 267, kBlack);
    EXPECT_PIXEL(559, 267, kBlack);
    EXPECT_PIXEL(251, 241, kBlack);
    EXPECT_PIXEL(557, 293, kBlack);
    // Label at (254, 242): glyph k is a white block from x = 254 + 43k.
    for (int k : {0, 3, 6}) {
        int left = 254 + 43 * k;
        EXPECT_PIXEL(left, 242, kWhite);
        EXPECT_PIXEL(left + 9, 251, kWhite);
        EXPECT_FALSE(SameColor(TestFramePixel(left - 1, 246), kWhite, 2)) << "glyph " << k;
        EXPECT_FALSE(SameColor(TestFramePixel(left + 10, 246), kWhite, 2)) << "glyph " << k;
        EXPECT_FALSE(SameColor(TestFramePixel(left + 3, 252), kWhite, 2)) << "glyph " << k;
    }
}

struct HoverCase {
    int mouseX, mouseY;
    bool hovered;
};

void PrintTo(const HoverCase &c, std::ostream *os) {
    *os << "mouse_" << c.mouseX << "_" << c.mouseY << (c.hovered ? "_hovered" : "_outside");
}

class ButtonHoverTest : public WidgetTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(ButtonHoverTest, FillShowsWhetherTheMouseIsOver) {
    const HoverCase c = GetParam();
    ScreensMoveMouse(c.mouseX, c.mouseY);
    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300));
    EXPECT_PIXEL(400, 290, c.hovered ? kHover : kIdle);
}

INSTANTIATE_TEST_SUITE_P(Edges, ButtonHoverTest,
                         ::testing::Values(HoverCase{400, 270, true},     // inside
                                           HoverCase{250, 240, true},     // top-left corner of the box
                                           HoverCase{559, 294, true},     // bottom-right corner: edges count
                                           HoverCase{560, 294, false},    // one pixel right of it
                                           HoverCase{400, 295, false},    // one pixel below
                                           HoverCase{249, 267, false},    // one pixel left
                                           HoverCase{400, 239, false}));  // one pixel above

TEST_F(WidgetTest, ClickCountsOnlyInTheFrameTheButtonGoesDownAndHidesTheLabel) {
    ScreensMoveMouse(400, 270);
    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300));
    EXPECT_PIXEL(300, 247, kWhite);  // second glyph drawn while only hovered

    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    TestPollInput();
    EXPECT_TRUE(CentreButtonFrame(240, 50, kLabel300));
    EXPECT_PIXEL(300, 247, kHover);  // the click frame: fill only, no label

    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300)) << "held button clicked again";
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    TestPollInput();
    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300)) << "release counted as a click";
}

TEST_F(WidgetTest, PressOutsideThenMovingInIsNoClick) {
    ScreensMoveMouse(100, 100);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    TestPollInput();
    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300));
    ScreensMoveMouse(400, 270);
    EXPECT_FALSE(CentreButtonFrame(240, 50, kLabel300));
}

struct SizeCase {
    std::string label;
    float fontSize;
    int width, height;
};

void PrintTo(const SizeCase &c, std::ostream *os) {
    *os << "font" << c.fontSize << "_box" << c.width << "x" << c.height;
}

class ButtonSizeTest : public WidgetTest, public ::testing::WithParamInterface<SizeCase> {};

// Button at (100, 100): the fill must end exactly at the expected size. Small
// boxes become discs or pills, so the size is read along the middle lines.
TEST_P(ButtonSizeTest, BoxIsLabelPlusMarginsButAtLeastTenByTen) {
    const SizeCase c = GetParam();
    ScreensMoveMouse(5, 5);
    bool clicked = true;
    Frame([&] { clicked = GUI::Button(100, 100, c.fontSize, c.label); });
    EXPECT_FALSE(clicked);
    const int midY = 100 + c.height / 2;
    const int midX = 100 + c.width / 2;
    EXPECT_PIXEL(100, midY, kIdle);
    EXPECT_PIXEL(100 + c.width - 1, midY, kIdle);
    EXPECT_PIXEL(100 + c.width, midY, kBlack);
    EXPECT_PIXEL(99, midY, kBlack);
    EXPECT_PIXEL(midX, 100 + c.height, kBlack);
    EXPECT_PIXEL(midX, 99, kBlack);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ButtonSizeTest,
                         ::testing::Values(SizeCase{"", 50, 10, 54},            // empty label: 10 wide
                                           SizeCase{"", 6, 10, 10},             // 6 px text: minimum height
                                           SizeCase{"H", 5, 13, 10},            // 4.2 + 9 wide, 9 high -> 10
                                           SizeCase{"HHHHHHH", 50, 309, 54}));  // the 300 x 50 label

// Rocks about (x, drawn y) by sin(2t) degrees and bobs by 4 sin(t) px. The
// label is "HHHHHHH" (300 wide) so x = 250, and the text starts 50 px left of it.
struct WaveCase {
    double time;
    int leftTop;   // first row of white in column 205 (5 px into the first glyph)
    int rightTop;  // first row of white in column 462 (5 px into the last glyph)
};

void PrintTo(const WaveCase &c, std::ostream *os) { *os << "t_" << std::lround(c.time * 1000.0) << "ms"; }

class WavyLabelTest : public WidgetTest, public ::testing::WithParamInterface<WaveCase> {};

int FirstWhiteRow(int x) {
    for (int y = 0; y < 600; ++y) {
        if (SameColor(TestFramePixel(x, y), kWhite, 40)) return y;
    }
    return -1;
}

TEST_P(WavyLabelTest, RotationAndBobFollowTheClock) {
    const WaveCase c = GetParam();
    TestSetTime(c.time);
    Frame([] { GUI::WavyLabelCenter(100, kLabel300); });
    EXPECT_NEAR(FirstWhiteRow(205), c.leftTop, 1);
    EXPECT_NEAR(FirstWhiteRow(462), c.rightTop, 1);
}

// t = pi/4: 1 degree and 2.83 px down; the left column sits 45 px left of the
// pivot (rises 0.79 px), the right one 212 px right of it (drops 3.70 px).
INSTANTIATE_TEST_SUITE_P(Clock, WavyLabelTest,
                         ::testing::Values(WaveCase{0.0, 100, 100},         // level, no offset
                                           WaveCase{M_PI / 4, 102, 107},    // largest rotation
                                           WaveCase{M_PI / 2, 104, 104}));  // lowest point, level

// The menu's labels, decoded: every letter is a glyph of its own in
// DefaultFont and draws differently from the '?' that stands in for a missing one.
std::set<int> LabelCodepoints() {
    const std::string labels = "МОЧИТЬ НЕМЦЕВ Мультиплеер Создать Игру Подключение Лобби Вернуться в меню";
    std::set<int> codepoints;
    for (size_t i = 0; i < labels.size();) {
        unsigned char lead = static_cast<unsigned char>(labels[i]);
        if (lead < 0x80) {
            codepoints.insert(lead);
            i += 1;
        } else {  // the labels hold only one- and two-byte sequences
            codepoints.insert(((lead & 0x1f) << 6) | (static_cast<unsigned char>(labels[i + 1]) & 0x3f));
            i += 2;
        }
    }
    codepoints.erase(' ');
    return codepoints;
}

std::vector<unsigned char> GlyphFrame(const std::string &utf8) {
    BeginDrawing();
    ClearBackground(kBlack);
    DrawTextEx(DefaultFont, utf8.c_str(), Vector2{100, 100}, 50, 1, kWhite);
    EndDrawing();
    int width = 0, height = 0;
    const unsigned char *pixels = TestLastFrame(&width, &height);
    return std::vector<unsigned char>(pixels, pixels + width * height * 4);
}

std::string Utf8(int codepoint) {
    if (codepoint < 0x80) return std::string(1, static_cast<char>(codepoint));
    return {static_cast<char>(0xc0 | (codepoint >> 6)), static_cast<char>(0x80 | (codepoint & 0x3f))};
}

TEST_F(WidgetTest, RussianLabelsDrawAsCyrillicGlyphs) {
    Font blocks = DefaultFont;
    DataDir data;
    DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
    ASSERT_GT(DefaultFont.glyphCount, 95) << "DefaultFont did not load from data/";
    const std::vector<unsigned char> blank = GlyphFrame("");
    const std::vector<unsigned char> question = GlyphFrame("?");
    for (int codepoint : LabelCodepoints()) {
        int index = GetGlyphIndex(DefaultFont, codepoint);
        ASSERT_GE(index, 0);
        EXPECT_EQ(DefaultFont.glyphs[index].value, codepoint) << "no glyph for U+" << std::hex << codepoint;
        std::vector<unsigned char> drawn = GlyphFrame(Utf8(codepoint));
        EXPECT_NE(drawn, blank) << "U+" << std::hex << codepoint << " draws nothing";
        EXPECT_NE(drawn, question) << "U+" << std::hex << codepoint << " draws as '?'";
    }
    UnloadFont(DefaultFont);
    DefaultFont = blocks;  // TearDown releases this one
}

}  // namespace
