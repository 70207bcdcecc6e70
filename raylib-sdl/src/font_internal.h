// font_internal.h -- what the text and font sources of the layer share with each other.
//
// Every font the layer builds keeps its glyphs sorted by code point without
// duplicates, so a lookup is a binary search; recs[i] always belongs to glyphs[i].
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

namespace rlsdl {

// One glyph while a font is being built, before it becomes Font arrays.
struct GlyphDraft {
    int value = 0;    // code point
    Rectangle rec{};  // place in the atlas, padding excluded
    int offsetX = 0;  // pen-relative draw offset at base size
    int offsetY = 0;
    int advanceX = 0;  // 0 = advance by the rectangle's width
};

void FontWarn(const std::string &reason, const char *path);  // one "WARNING: FONT: reason: path" line
// Sorts the glyphs by code point, drops repeats and allocates the font's tables.
Font MakeFont(std::vector<GlyphDraft> glyphs, int baseSize, int padding, Texture2D atlas);
bool IsBuiltinFont(const Font &font);  // shares the built-in font's glyph table
Texture2D BuiltinAtlas();              // the built-in atlas for the current window (id 0 without one)
int FindGlyph(const Font &font, int codepoint);  // index of the code point, -1 when absent
int DecodeUtf8(const char *text, int *bytes);    // next code point; an invalid byte gives '?' and 1 byte

// Loaders: on failure they return false and say why in one short phrase.
bool LoadBmFont(const char *path, Font *out, std::string *why);  // BMFont text file
// TrueType/OpenType at `size` pixels: `count` code points from `chars`, or the default set.
bool LoadTtfFont(const char *path, int size, const int *chars, int count, Font *out, std::string *why);

}  // namespace rlsdl
