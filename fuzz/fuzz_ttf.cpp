// fuzz_ttf.cpp -- damaged TrueType and OpenType (CFF) files through LoadFontEx.
//
// Each input is loaded as the game loads its fonts (size 50, the first 95 code
// points, and LoadFont's size 32), then once more at a small size with a few
// Cyrillic letters asked for by code point, so the lookups past ASCII are
// walked too. A loaded font is measured and drawn on a line of text. No
// window is open: the atlas is baked and checked but not uploaded, and drawing
// returns early, as it does in the game before its window exists.
// A loaded font must hold sorted glyphs with rectangles that have no negative
// side.
#include <raylib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "check_font.h"
#include "scratch.h"

namespace {

void LoadMeasureDraw(const std::string &path, int size, int *chars, int count) {
    const Font builtin = GetFontDefault();
    Font font = LoadFontEx(path.c_str(), size, chars, count);
    if (font.glyphs == builtin.glyphs) return;  // refused: the built-in font and a warning
    fuzz::CheckFont(font);
    const char *line = "SCORE: 1234567890 Hi!?";
    const Vector2 box = MeasureTextEx(font, line, static_cast<float>(size), 1.0f);
    if (!(box.x >= 0 && box.y >= 0)) std::abort();
    DrawTextEx(font, line, Vector2{10, 10}, static_cast<float>(size), 1.0f, WHITE);
    UnloadFont(font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string path = fuzz::WriteScratch("font.ttf", data, size);
    int cyrillic[] = {'A', 0x0416, 0x044F, 0x0401};
    LoadMeasureDraw(path, 50, nullptr, 0);
    LoadMeasureDraw(path, 32, nullptr, 0);
    LoadMeasureDraw(path, 12, cyrillic, 4);
    return 0;
}
