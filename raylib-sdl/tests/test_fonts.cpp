// test_fonts.cpp -- loading fonts: BMFont text files (good and damaged), TrueType/OpenType, the built-in
// font.
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layer_window_env.h"

namespace {

const std::string kFixtures = FIXTURES_DIR;
const std::string kTinyFont = kFixtures + "/tinyfont.fnt";
const char *const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool IsBuiltin(const Font &font) { return font.glyphs != nullptr && font.glyphs == GetFontDefault().glyphs; }

int CountWarnings(const std::string &out) {
    std::istringstream lines(out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) n += line.rfind("WARNING: ", 0) == 0 ? 1 : 0;
    return n;
}

// A fresh directory under /tmp, removed at the end of the test.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/layer_fonts_XXXXXX";
        path_ = mkdtemp(name) != nullptr ? name : "/tmp";
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string Write(const std::string &name, const std::string &bytes) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string Copy(const std::string &from, const std::string &name) const {
        std::ifstream in(from, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return Write(name, bytes.str());
    }
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Loads `path` and returns the font, with the number of warning lines printed meanwhile.
Font LoadCountingWarnings(const std::string &path, int *warnings, bool ex = false, int size = 50) {
    testing::internal::CaptureStdout();
    Font font = ex ? LoadFontEx(path.c_str(), size, nullptr, 0) : LoadFont(path.c_str());
    *warnings = CountWarnings(testing::internal::GetCapturedStdout());
    return font;
}

const GlyphInfo *Glyph(const Font &font, int codepoint) {
    for (int i = 0; i < font.glyphCount; ++i) {
        if (font.glyphs[i].value == codepoint) return &font.glyphs[i];
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// BMFont
// ---------------------------------------------------------------------------

TEST(BmFont, LoadsTheGlyphTableOfTheFile) {
    int warnings = -1;
    Font font = LoadCountingWarnings(kTinyFont, &warnings);
    ASSERT_FALSE(IsBuiltin(font));
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(font.baseSize, 10);
    EXPECT_EQ(font.glyphPadding, 0);
    EXPECT_EQ(font.glyphCount, 6);
    EXPECT_NE(font.texture.id, 0u);
    EXPECT_EQ(font.texture.width, 32);
    EXPECT_EQ(font.texture.height, 8);
    struct Want {
        int cp, x, y, w, h, ox, oy, adv;
    };
    for (const Want &w :
         {Want{65, 4, 0, 6, 8, 1, 2, 7}, Want{1046, 15, 0, 8, 8, 0, 1, 9}, Want{67, 23, 0, 5, 5, 2, 0, 0}}) {
        const int i = GetGlyphIndex(font, w.cp);
        ASSERT_EQ(font.glyphs[i].value, w.cp);
        EXPECT_EQ(font.recs[i].x, w.x);
        EXPECT_EQ(font.recs[i].y, w.y);
        EXPECT_EQ(font.recs[i].width, w.w);
        EXPECT_EQ(font.recs[i].height, w.h);
        EXPECT_EQ(font.glyphs[i].offsetX, w.ox);
        EXPECT_EQ(font.glyphs[i].offsetY, w.oy);
        EXPECT_EQ(font.glyphs[i].advanceX, w.adv);
    }
    UnloadFont(font);
}

TEST(BmFont, MissingCodePointFallsBackToQuestionMark) {
    Font font = LoadFont(kTinyFont.c_str());
    const int question = GetGlyphIndex(font, '?');
    EXPECT_EQ(font.glyphs[question].value, '?');
    for (int cp : {int('Z'), 0x42F, 0x1F600, 0}) EXPECT_EQ(GetGlyphIndex(font, cp), question) << cp;
    UnloadFont(font);
}

// The grey page has no alpha: grey becomes coverage of white ink, so a 50% grey
// glyph drawn over blue mixes with the blue instead of painting opaque grey.
TEST(BmFont, GreyPageIsUsedAsAlphaOfWhiteInk) {
    Font font = LoadFont(kTinyFont.c_str());
    PresentFrame([&] {
        ClearBackground(Color{0, 0, 200, 255});
        DrawTextEx(font, "B", Vector2{100, 100}, 10, 0, WHITE);  // 'B' is 128 grey in the page
        DrawTextEx(font, "A", Vector2{200, 100}, 10, 0, RED);    // 'A' is full white
    });
    EXPECT_TRUE(SameColor(TestFramePixel(102, 102), Color{128, 128, 228, 255}, 3));
    EXPECT_TRUE(SameColor(TestFramePixel(203, 104), RED, 1));
    UnloadFont(font);
}

// The same grey page saved as RGB without alpha is still a coverage map.
TEST(BmFont, RgbGreyPageIsUsedAsAlphaToo) {
    TempDir dir;
    std::vector<unsigned char> rgb(32 * 8 * 3, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 10; ++x)
            rgb[(y * 32 + x) * 3] = rgb[(y * 32 + x) * 3 + 1] = rgb[(y * 32 + x) * 3 + 2] = 255;
    }
    ASSERT_TRUE(stbi_write_png((dir.Path() + "/tinyfont.png").c_str(), 32, 8, 3, rgb.data(), 32 * 3));
    Font font = LoadFont(dir.Copy(kTinyFont, "tinyfont.fnt").c_str());
    ASSERT_FALSE(IsBuiltin(font));
    PresentFrame([&] {
        ClearBackground(Color{0, 0, 200, 255});
        DrawTextEx(font, "?", Vector2{100, 100}, 10, 0, WHITE);  // '?' lies on black: fully transparent
        DrawTextEx(font, "A", Vector2{200, 100}, 10, 0, GREEN);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(101, 103), Color{0, 0, 200, 255}));
    EXPECT_TRUE(SameColor(TestFramePixel(203, 104), GREEN, 1));
    UnloadFont(font);
}

struct Damage {
    const char *name;
    std::string fnt;  // contents of the .fnt; the good page image sits beside it
};

std::string Header(const std::string &common = "common lineHeight=10 base=8 scaleW=32 scaleH=8 pages=1") {
    return common + "\npage id=0 file=\"tinyfont.png\"\n";
}

const std::string kCharA = "char id=65 x=4 y=0 width=6 height=8 xoffset=1 yoffset=2 xadvance=7 page=0\n";

std::vector<Damage> Damages() {
    const std::string good = ReadFile(kTinyFont);
    return {
        {"empty", ""},
        {"truncated mid line", good.substr(0, good.find("char id=66") + 18)},
        {"truncated before the promised chars", good.substr(0, good.find("char id=66"))},
        {"negative width",
         Header() + "chars count=1\nchar id=65 x=4 y=0 width=-6 height=8 xoffset=0 yoffset=0 xadvance=7\n"},
        {"negative height",
         Header() + "chars count=1\nchar id=65 x=4 y=0 width=6 height=-1 xoffset=0 yoffset=0 xadvance=7\n"},
        {"negative x",
         Header() + "chars count=1\nchar id=65 x=-4 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7\n"},
        {"rect past the right edge",
         Header() + "chars count=1\nchar id=65 x=30 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7\n"},
        {"rect below the page",
         Header() + "chars count=1\nchar id=65 x=0 y=5 width=6 height=8 xoffset=0 yoffset=0 xadvance=7\n"},
        {"rect far outside", Header() + "chars count=1\nchar id=65 x=2000000000 y=2000000000 "
                                        "width=2000000000 height=9 xoffset=0 yoffset=0 xadvance=7\n"},
        {"number too large", Header() + "chars count=1\nchar id=65 x=99999999999999 y=0 width=6 height=8 "
                                        "xoffset=0 yoffset=0 xadvance=7\n"},
        {"not a number",
         Header() + "chars count=1\nchar id=65 x=four y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7\n"},
        {"code point out of range",
         Header() +
             "chars count=1\nchar id=1114112 x=4 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7\n"},
        {"zero line height", Header("common lineHeight=0 base=8 scaleW=32 scaleH=8 pages=1") + kCharA},
        {"no common line", "page id=0 file=\"tinyfont.png\"\nchars count=1\n" + kCharA},
        {"missing page file",
         "common lineHeight=10 base=8 pages=1\npage id=0 file=\"nothere.png\"\n" + kCharA},
        {"no page line", "common lineHeight=10 base=8 pages=1\n" + kCharA},
        {"page is not an image",
         "common lineHeight=10 base=8 pages=1\npage id=0 file=\"tinyfont.fnt\"\n" + kCharA},
        {"no glyphs", Header() + "chars count=0\n"},
        {"garbage", std::string("\x89\x00\xff\xfe garbage \x01\x02\x03 ==== \"\"\" common", 33) +
                        std::string(500, '\xAB')},
        {"binary BMFont", std::string("BMF\x03\x01\x10\x00\x00\x00", 9) + std::string(64, '\0')},
    };
}

TEST(BmFont, DamagedFileGivesBuiltinFontAndOneWarning) {
    TempDir dir;
    dir.Copy(kFixtures + "/tinyfont.png", "tinyfont.png");
    for (const Damage &d : Damages()) {
        const std::string path = dir.Write("tinyfont.fnt", d.fnt);
        int warnings = -1;
        Font font = LoadCountingWarnings(path, &warnings);
        EXPECT_TRUE(IsBuiltin(font)) << d.name;
        EXPECT_EQ(warnings, 1) << d.name;
        UnloadFont(font);
    }
    // Every byte-length prefix of the good file: loads or falls back, never crashes.
    const std::string good = ReadFile(kTinyFont);
    for (size_t n = 0; n <= good.size(); n += 7) {
        const std::string path = dir.Write("tinyfont.fnt", good.substr(0, n));
        int warnings = -1;
        Font font = LoadCountingWarnings(path, &warnings);
        EXPECT_EQ(warnings, IsBuiltin(font) ? 1 : 0) << n;
        UnloadFont(font);
    }
}

TEST(BmFont, MissingOrUnsupportedFileGivesBuiltinFontAndOneWarning) {
    for (const std::string &path :
         {std::string("/nonexistent/font.fnt"), std::string(""), kFixtures + "/tinyfont.png"}) {
        int warnings = -1;
        Font font = LoadCountingWarnings(path, &warnings);
        EXPECT_TRUE(IsBuiltin(font)) << path;
        EXPECT_EQ(warnings, 1) << path;
    }
}

// ---------------------------------------------------------------------------
// TrueType / OpenType
// ---------------------------------------------------------------------------

TEST(TrueType, BakesPrintableAsciiAtTheAskedSize) {
    int warnings = -1;
    Font font = LoadCountingWarnings(kDejaVu, &warnings, true, 50);
    ASSERT_FALSE(IsBuiltin(font));
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(font.baseSize, 50);
    EXPECT_EQ(font.glyphCount, 95);
    EXPECT_EQ(font.glyphPadding, 4);
    EXPECT_EQ(font.glyphs[0].value, 32);
    EXPECT_EQ(font.glyphs[94].value, 126);
    EXPECT_NE(font.texture.id, 0u);
    // Every glyph box sits inside the atlas with its padding.
    for (int i = 0; i < font.glyphCount; ++i) {
        EXPECT_GE(font.recs[i].x, 4) << i;
        EXPECT_GE(font.recs[i].y, 4) << i;
        EXPECT_LE(font.recs[i].x + font.recs[i].width + 4, font.texture.width) << i;
        EXPECT_LE(font.recs[i].y + font.recs[i].height + 4, font.texture.height) << i;
    }
    UnloadFont(font);
}

// Figures measured with the original library for this font loaded the same way.
TEST(TrueType, MeasuresLikeTheReferenceFigures) {
    Font font = LoadFontEx(kDejaVu, 50, nullptr, 0);
    ASSERT_FALSE(IsBuiltin(font));
    Vector2 a = MeasureTextEx(font, "A", 50, 1);
    EXPECT_FLOAT_EQ(a.x, 29);
    EXPECT_FLOAT_EQ(a.y, 50);
    Vector2 score = MeasureTextEx(font, "Score: 12", 20, 1);
    EXPECT_FLOAT_EQ(score.x, 88);
    EXPECT_FLOAT_EQ(score.y, 20);
    UnloadFont(font);
}

TEST(TrueType, LoadFontBakesAt32AndListedCodePointsWork) {
    Font at32 = LoadFont(kDejaVu);
    EXPECT_EQ(at32.baseSize, 32);
    EXPECT_EQ(at32.glyphCount, 95);
    UnloadFont(at32);
    int cyrillic[] = {0x416, 'A', 0x416};  // a repeat is kept once
    Font listed = LoadFontEx(kDejaVu, 20, cyrillic, 3);
    EXPECT_EQ(listed.glyphCount, 2);
    ASSERT_NE(Glyph(listed, 0x416), nullptr);
    EXPECT_GT(Glyph(listed, 0x416)->advanceX, 0);
    UnloadFont(listed);
}

TEST(TrueType, OffsetYPutsGlyphsOnACommonBaseline) {
    Font font = LoadFontEx(kDejaVu, 50, nullptr, 0);
    const int x = GetGlyphIndex(font, 'x'), h = GetGlyphIndex(font, 'H'), g = GetGlyphIndex(font, 'g');
    // Bottoms of 'x' and 'H' meet on the baseline; 'g' hangs below; 'H' is taller than 'x'.
    EXPECT_NEAR(font.glyphs[x].offsetY + font.recs[x].height, font.glyphs[h].offsetY + font.recs[h].height,
                1);
    EXPECT_GT(font.glyphs[g].offsetY + font.recs[g].height, font.glyphs[h].offsetY + font.recs[h].height + 5);
    EXPECT_LT(font.glyphs[h].offsetY, font.glyphs[x].offsetY);
    UnloadFont(font);
}

TEST(TrueType, BadFileGivesBuiltinFontAndOneWarning) {
    TempDir dir;
    const std::string dejavu = ReadFile(kDejaVu);
    struct Case {
        std::string path;
        int size;
    };
    const Case cases[] = {
        {"/nonexistent/font.ttf", 50},
        {dir.Write("empty.ttf", ""), 50},
        {dir.Write("garbage.otf", std::string(4096, '\x5A')), 50},
        {dir.Write("cut.ttf", dejavu.substr(0, 2000)), 50},
        {dir.Write("header.ttf", dejavu.substr(0, 12)), 50},
        {kFixtures + "/tinyfont.fnt", 50},  // LoadFontEx reads outline fonts only
        {kDejaVu, 0},
        {kDejaVu, -5},
    };
    for (const Case &c : cases) {
        int warnings = -1;
        Font font = LoadCountingWarnings(c.path, &warnings, true, c.size);
        EXPECT_TRUE(IsBuiltin(font)) << c.path << " at " << c.size;
        EXPECT_EQ(warnings, 1) << c.path << " at " << c.size;
    }
}

// ---------------------------------------------------------------------------
// Built-in font
// ---------------------------------------------------------------------------

TEST(BuiltinFont, CoversPrintableAsciiAtBaseSize10) {
    Font font = GetFontDefault();
    EXPECT_EQ(font.baseSize, 10);
    EXPECT_NE(font.texture.id, 0u);
    for (int cp = 32; cp <= 126; ++cp) {
        const int i = GetGlyphIndex(font, cp);
        ASSERT_EQ(font.glyphs[i].value, cp);
        EXPECT_EQ(font.recs[i].height, 10) << cp;
        EXPECT_GT(font.recs[i].width, 0) << cp;
    }
}

TEST(BuiltinFont, UnloadingItLeavesItUsable) {
    UnloadFont(GetFontDefault());
    UnloadFont(LoadFont("/nonexistent/fallback.fnt"));  // a fallback is the built-in font too
    Font font = GetFontDefault();
    EXPECT_EQ(font.baseSize, 10);
    PresentFrame([] {
        ClearBackground(BLACK);
        DrawText("I", 10, 10, 10, WHITE);
    });
    EXPECT_TRUE(SameColor(TestFramePixel(11, 14), WHITE));  // the stem of our 'I'
}

TEST(Fonts, UnloadingAnEmptyFontIsHarmless) {
    UnloadFont(Font{});
    EXPECT_EQ(MeasureTextEx(Font{}, "abc", 20, 1).x, 0);
    PresentFrame([] { DrawTextEx(Font{}, "abc", Vector2{0, 0}, 20, 1, WHITE); });
}

}  // namespace
