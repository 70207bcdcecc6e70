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

const std::string kFixtures = testkit::SourcePath("raylib-sdl/tests/fixtures");
const std::string kTinyFont = kFixtures + "/tinyfont.fnt";
const char *const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kShippedFont = testkit::SourcePath("data/fonts/ocratamvorrus_lat.otf");  // TrueType outlines
const std::string kTinyCff = kFixtures + "/tiny_cff.otf";  // CFF outlines; tools/cff_font.py

// The TrueType tests read DejaVu Sans from the system; say plainly where it comes from when it is missing.
class DejaVuInstalled : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(access(kDejaVu, R_OK), 0)
            << kDejaVu << " is missing: install the Debian package fonts-dejavu-core (scripts/deps.sh does)";
    }
};
const testing::Environment *const kDejaVuCheck = testing::AddGlobalTestEnvironment(new DejaVuInstalled);

bool IsBuiltin(const Font &font) { return font.glyphs != nullptr && font.glyphs == GetFontDefault().glyphs; }

using testkit::CaptureOutput;
using testkit::CountLines;
using testkit::ReadFile;
using testkit::ScratchDir;

// Copies `from` into `dir` as `name`; returns the copy's path.
std::string CopyInto(const ScratchDir &dir, const std::string &from, const std::string &name) {
    return dir.Write(name, ReadFile(from));
}

// Loads `path` and returns the font, with the number of warning lines printed meanwhile.
Font LoadCountingWarnings(const std::string &path, int *warnings, bool ex = false, int size = 50) {
    Font font{};
    const std::string out = CaptureOutput(
        [&] { font = ex ? LoadFontEx(path.c_str(), size, nullptr, 0) : LoadFont(path.c_str()); });
    *warnings = CountLines(out, "WARNING: ");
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
    ScratchDir dir;
    std::vector<unsigned char> rgb(32 * 8 * 3, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 10; ++x)
            rgb[(y * 32 + x) * 3] = rgb[(y * 32 + x) * 3 + 1] = rgb[(y * 32 + x) * 3 + 2] = 255;
    }
    ASSERT_TRUE(stbi_write_png((dir.path() + "/tinyfont.png").c_str(), 32, 8, 3, rgb.data(), 32 * 3));
    Font font = LoadFont(CopyInto(dir, kTinyFont, "tinyfont.fnt").c_str());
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
    ScratchDir dir;
    CopyInto(dir, kFixtures + "/tinyfont.png", "tinyfont.png");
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

// A combining accent has no advance and its ink sits left of the pen: it may
// not make a line measure narrower than the same line without it.
TEST(TrueType, ZeroAdvanceGlyphsNeverMeasureNegative) {
    int wanted[] = {'e', 0x0301};  // COMBINING ACUTE ACCENT
    Font font = LoadFontEx(kDejaVu, 20, wanted, 2);
    ASSERT_FALSE(IsBuiltin(font));
    const GlyphInfo *acute = Glyph(font, 0x0301);
    ASSERT_NE(acute, nullptr);
    EXPECT_EQ(acute->advanceX, 0);
    EXPECT_LT(acute->offsetX + font.recs[GetGlyphIndex(font, 0x0301)].width, 0);  // the case that matters
    const float plain = MeasureTextEx(font, "e", 20, 1).x;
    EXPECT_GE(MeasureTextEx(font, "\xCC\x81", 20, 1).x, 0);
    EXPECT_GE(MeasureTextEx(font, "e\xCC\x81", 20, 1).x, plain);
    UnloadFont(font);
}

TEST(TrueType, BadFileGivesBuiltinFontAndOneWarning) {
    ScratchDir dir;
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
        {kDejaVu, 100000},      // refused before anything is allocated
        {kDejaVu, 2000000000},
    };
    for (const Case &c : cases) {
        int warnings = -1;
        Font font = LoadCountingWarnings(c.path, &warnings, true, c.size);
        EXPECT_TRUE(IsBuiltin(font)) << c.path << " at " << c.size;
        EXPECT_EQ(warnings, 1) << c.path << " at " << c.size;
    }
}

// A font file in memory, damaged in place through its table directory (big-endian fields).
class FontBytes {
public:
    explicit FontBytes(const std::string &path) : bytes_(ReadFile(path)) {}
    size_t Table(const char *tag) const {
        for (unsigned t = 0; t < U16(4); ++t) {
            if (bytes_.compare(12 + 16 * t, 4, tag) == 0) return U32(12 + 16 * t + 8);
        }
        ADD_FAILURE() << "no " << tag << " table";
        return 0;
    }
    size_t DirectoryEntry(const char *tag) const {
        for (unsigned t = 0; t < U16(4); ++t) {
            if (bytes_.compare(12 + 16 * t, 4, tag) == 0) return 12 + 16 * t;
        }
        return 0;
    }
    unsigned U16(size_t at) const { return Byte(at) << 8 | Byte(at + 1); }
    unsigned U32(size_t at) const { return U16(at) << 16 | U16(at + 2); }
    FontBytes &Put16(size_t at, unsigned v) {
        bytes_[at] = static_cast<char>(v >> 8), bytes_[at + 1] = static_cast<char>(v);
        return *this;
    }
    FontBytes &Put32(size_t at, unsigned v) { return Put16(at, v >> 16).Put16(at + 2, v & 0xFFFF); }
    FontBytes &Put8(size_t at, unsigned v) {
        bytes_[at] = static_cast<char>(v);
        return *this;
    }
    size_t size() const { return bytes_.size(); }
    const std::string &str() const { return bytes_; }

private:
    unsigned Byte(size_t at) const { return static_cast<unsigned char>(bytes_.at(at)); }
    std::string bytes_;
};

// The shipped font's Unicode cmap subtable (format 4, from its last Unicode record).
size_t ShippedCmap4(const FontBytes &f) {
    const size_t cmap = f.Table("cmap");
    EXPECT_EQ(f.U16(cmap + 4 + 8 * 2), 3u);  // third record: Windows Unicode BMP
    const size_t sub = cmap + f.U32(cmap + 4 + 8 * 2 + 4);
    EXPECT_EQ(f.U16(sub), 4u);
    return sub;
}

// Every glyph of the shipped font made a composite of itself: building one never ends.
FontBytes SelfCompositeGlyphs() {
    FontBytes f(kShippedFont);
    const size_t loca = f.Table("loca"), glyf = f.Table("glyf");
    const unsigned glyphs = f.U16(f.Table("maxp") + 4);
    for (unsigned g = 0; g < glyphs; ++g) {
        const size_t at = glyf + 2 * f.U16(loca + 2 * g), end = glyf + 2 * f.U16(loca + 2 * g + 2);
        if (end < at + 16) continue;
        // xy offsets, no more parts
        f.Put16(at, 0xFFFF).Put16(at + 10, 0x0002).Put16(at + 12, g).Put16(at + 14, 0);
    }
    return f;
}

// Damage inside the tables of a font whose table directory is sound. Every
// case is a way stb_truetype would read outside the file, loop, or run away;
// each must give the built-in font and one warning, at every size asked.
TEST(TrueType, DamagedTablesGiveBuiltinFontAndOneWarning) {
    ScratchDir dir;
    std::vector<std::pair<std::string, FontBytes>> cases;
    auto shipped = [&](const char *what) -> FontBytes & {
        cases.emplace_back(what, FontBytes(kShippedFont));
        return cases.back().second;
    };
    auto cff = [&](const char *what) -> FontBytes & {
        cases.emplace_back(what, FontBytes(kTinyCff));
        return cases.back().second;
    };
    {
        FontBytes &f = shipped("cmap subtable past the end");
        f.Put32(f.Table("cmap") + 4 + 8 * 2 + 4, 0x7FFFFFF0);
    }
    {
        FontBytes &f = shipped("cmap segment arrays past the end");
        f.Put16(ShippedCmap4(f) + 6, 0xFFFE);
    }
    {
        FontBytes &f = shipped("cmap glyph arrays pointed outside");
        const size_t sub = ShippedCmap4(f), segs = f.U16(sub + 6) / 2;
        for (size_t i = 0; i + 1 < segs; ++i) f.Put16(sub + 16 + segs * 6 + 2 * i, 0xFFFE);
    }
    {
        FontBytes &f = shipped("cmap binary search stepping outside");
        f.Put16(ShippedCmap4(f) + 12, 0xFFFE).Put16(ShippedCmap4(f) + 10, 0xFFFF);
    }
    {
        FontBytes &f = shipped("loca entries past the end");
        const size_t loca = f.Table("loca");
        for (unsigned g = 0; g <= f.U16(f.Table("maxp") + 4); ++g) f.Put16(loca + 2 * g, 0xF000 + g);
    }
    {
        FontBytes &f = shipped("glyph point count past the end");
        const size_t loca = f.Table("loca"), glyf = f.Table("glyf");
        for (unsigned g = 0; g < f.U16(f.Table("maxp") + 4); ++g) {
            const size_t at = glyf + 2 * f.U16(loca + 2 * g);
            if (f.U16(at) == 1) f.Put16(at + 10, 0xFFF0);  // one contour, now of 65521 points
        }
    }
    {
        // Found by the fuzzer: the contour end list alone runs 64 KB past the file.
        FontBytes &f = shipped("glyph contour count past the end");
        const size_t loca = f.Table("loca"), glyf = f.Table("glyf");
        for (unsigned g = 0; g < f.U16(f.Table("maxp") + 4); ++g) {
            if (f.U16(loca + 2 * g) != f.U16(loca + 2 * g + 2))
                f.Put16(glyf + 2 * f.U16(loca + 2 * g), 0x7FFF);
        }
    }
    {
        // Found by the fuzzer: a contour that starts off the curve makes stb_truetype
        // look at the next point, and after the last point there is none.
        FontBytes &f = shipped("glyph ending on a lone off-curve point");
        const size_t loca = f.Table("loca"), glyf = f.Table("glyf");
        for (unsigned g = 0; g < f.U16(f.Table("maxp") + 4); ++g) {
            const size_t at = glyf + 2 * f.U16(loca + 2 * g);
            if (f.U16(loca + 2 * g) == f.U16(loca + 2 * g + 2) || f.U16(at) != 1) continue;
            const size_t flags = at + 14 + f.U16(at + 12);  // past the one contour end and the instructions
            // one point, off the curve, no repeat
            f.Put16(at + 10, 0).Put8(flags, f.U16(flags) >> 8 & ~0x09u);
        }
    }
    cases.emplace_back("composite glyphs that contain themselves", SelfCompositeGlyphs());
    {
        FontBytes &f = shipped("hmtx shorter than its glyphs");
        const size_t entry = f.DirectoryEntry("hmtx");
        f.Put32(entry + 8, static_cast<unsigned>(f.size() - 4)).Put32(entry + 12, 4);
    }
    {
        // Found by the fuzzer: advances are unsigned, but 32768 units or more come
        // back from stb_truetype negative, and text then measures less than nothing.
        FontBytes &f = shipped("advances read as negative");
        const size_t hmtx = f.Table("hmtx");
        for (unsigned g = 0; g < f.U16(f.Table("hhea") + 34); ++g) f.Put16(hmtx + 4 * g, 0xC000);
    }
    {
        FontBytes &f = shipped("no line height");
        f.Put16(f.Table("hhea") + 4, 0).Put16(f.Table("hhea") + 6, 0);
    }
    {
        FontBytes &f = shipped("line height of one unit: glyphs thousands of pixels wide");
        f.Put16(f.Table("hhea") + 4, 1).Put16(f.Table("hhea") + 6, 0);
    }
    {
        FontBytes &f = cff("CFF CharStrings past the end");
        f.Put32(f.Table("CFF ") + 23, 0x00FFFFFF);
    }
    {
        FontBytes &f = cff("CFF Private DICT past the end");
        f.Put32(f.Table("CFF ") + 34, 0x00FFFF00);
    }
    {
        FontBytes &f = cff("CFF name INDEX longer than the table");
        f.Put16(f.Table("CFF ") + 4, 0xFFFF);
    }
    cases.emplace_back("CFF subroutines calling each other 16^9 times",
                       FontBytes(kFixtures + "/cff_subr_chain.otf"));
    {
        cases.emplace_back("kern pairs past the end", FontBytes(kDejaVu));
        FontBytes &f = cases.back().second;
        const size_t kern = f.Table("kern");
        ASSERT_EQ(f.U16(kern + 8), 1u);  // one horizontal format 0 subtable first
        f.Put16(kern + 10, 0xFFFF);
    }
    int n = 0;
    for (const auto &[what, bytes] : cases) {
        const std::string path = dir.Write("damaged" + std::to_string(n++) + ".ttf", bytes.str());
        for (int size : {50, 32, 12}) {
            int warnings = -1;
            Font font = LoadCountingWarnings(path, &warnings, true, size);
            EXPECT_TRUE(IsBuiltin(font)) << what << " at " << size;
            EXPECT_EQ(warnings, 1) << what << " at " << size;
            UnloadFont(font);
        }
    }
}

// The CFF fixture the damaged cases start from loads as it should: 'A' is a
// 400 x 700 unit triangle, 600 units wide, in a font 1000 units high.
TEST(OpenType, CffOutlinesBakeAndMeasure) {
    int warnings = -1;
    Font font = LoadCountingWarnings(kTinyCff, &warnings, true, 50);
    ASSERT_FALSE(IsBuiltin(font));
    EXPECT_EQ(warnings, 0);
    const GlyphInfo *a = Glyph(font, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->advanceX, 30);
    const Rectangle box = font.recs[GetGlyphIndex(font, 'A')];
    EXPECT_NEAR(box.width, 20, 1);
    EXPECT_NEAR(box.height, 35, 1);
    EXPECT_FLOAT_EQ(MeasureTextEx(font, "AB", 50, 0).x, 60);
    EXPECT_GT(font.recs[GetGlyphIndex(font, 'B')].height, 30);  // drawn through a global subroutine
    UnloadFont(font);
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
