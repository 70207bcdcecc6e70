// text.cpp -- UTF-8 decoding, glyph lookup, measuring and drawing text, unloading fonts.
//
// Glyphs are drawn one by one through DrawTexturePro from the font's atlas, so the
// text path has no renderer code of its own: whatever the texture path does
// (blending, tint, point sampling) text does too.
#include <raylib.h>

#include <algorithm>
#include <cstdio>

#include "config.h"
#include "font_internal.h"

namespace rlsdl {

void FontWarn(const std::string &reason, const char *path) {
    std::printf("WARNING: FONT: %s: %s\n", reason.c_str(), path != nullptr ? path : "(null)");
    std::fflush(stdout);
}

Font MakeFont(std::vector<GlyphDraft> glyphs, int baseSize, int padding, Texture2D atlas) {
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const GlyphDraft &a, const GlyphDraft &b) { return a.value < b.value; });
    // The first entry for a code point wins, as a reader of the file would expect.
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                             [](const GlyphDraft &a, const GlyphDraft &b) { return a.value == b.value; }),
                 glyphs.end());
    Font font{};
    font.baseSize = baseSize;
    font.glyphCount = static_cast<int>(glyphs.size());
    font.glyphPadding = padding;
    font.texture = atlas;
    font.recs = new Rectangle[glyphs.size()];
    font.glyphs = new GlyphInfo[glyphs.size()];
    for (size_t i = 0; i < glyphs.size(); ++i) {
        font.recs[i] = glyphs[i].rec;
        font.glyphs[i] =
            GlyphInfo{glyphs[i].value, glyphs[i].offsetX, glyphs[i].offsetY, glyphs[i].advanceX, Image{}};
    }
    return font;
}

int FindGlyph(const Font &font, int codepoint) {
    if (font.glyphs == nullptr || font.recs == nullptr || font.glyphCount <= 0) return -1;
    const GlyphInfo *g = font.glyphs;
    const int n = font.glyphCount;
    // Most fonts hold a contiguous run starting at space: index directly.
    long direct = static_cast<long>(codepoint) - g[0].value;
    if (direct >= 0 && direct < n && g[direct].value == codepoint) return static_cast<int>(direct);
    const GlyphInfo *end = g + n;
    const GlyphInfo *it =
        std::lower_bound(g, end, codepoint, [](const GlyphInfo &a, int cp) { return a.value < cp; });
    if (it != end && it->value == codepoint) return static_cast<int>(it - g);
    // A font assembled by hand may be unsorted; a miss is rare, so a scan costs little.
    for (int i = 0; i < n; ++i) {
        if (g[i].value == codepoint) return i;
    }
    return -1;
}

int DecodeUtf8(const char *text, int *bytes) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    *bytes = 1;
    if (lead < 0x80) return lead;
    int need = 0, cp = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        need = 1, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3, cp = lead & 0x07, smallest = 0x10000;
    } else {
        return '?';
    }
    // Stops at the first byte that is not a continuation, the terminating zero included.
    for (int k = 1; k <= need; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[k]);
        if ((b & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return '?';
    *bytes = need + 1;
    return cp;
}

}  // namespace rlsdl

namespace {

using rlsdl::DecodeUtf8;
using rlsdl::FindGlyph;

bool IsUsable(const Font &font) {
    return font.glyphs != nullptr && font.recs != nullptr && font.glyphCount > 0 && font.baseSize > 0;
}

// The glyph to show for a code point: its own, else '?', else the first one.
int ShownGlyph(const Font &font, int codepoint) {
    int index = FindGlyph(font, codepoint);
    if (index < 0) index = FindGlyph(font, '?');
    return index < 0 ? 0 : index;
}

float Advance(const Font &font, int index) {
    const int adv = font.glyphs[index].advanceX;
    return adv != 0 ? static_cast<float>(adv) : font.recs[index].width;
}

// Width a glyph adds to a measured line, in base-size pixels. A glyph without
// an advance counts to the right edge of its ink; a combining accent's ink can
// sit wholly left of the pen, and it then adds nothing rather than shrinking
// the line (drawing never moves the pen back either).
float MeasuredWidth(const Font &font, int index) {
    const int adv = font.glyphs[index].advanceX;
    if (adv != 0) return static_cast<float>(adv);
    return std::max(0.0f, font.recs[index].width + font.glyphs[index].offsetX);
}

struct Placement {
    Vector2 position;  // pivot: where the text's (0, 0) goes before the origin shift
    Vector2 origin;    // subtracted from text coordinates before rotating
    float rotation;    // degrees
    float scale;
    Color tint;
};

void DrawGlyph(const Font &font, Texture2D atlas, int index, Vector2 pen, const Placement &at) {
    const Rectangle src = font.recs[index];
    if (src.width <= 0 || src.height <= 0) return;
    const float gx = pen.x + font.glyphs[index].offsetX * at.scale;
    const float gy = pen.y + font.glyphs[index].offsetY * at.scale;
    Rectangle dest{at.position.x, at.position.y, src.width * at.scale, src.height * at.scale};
    if (at.rotation == 0.0f) {
        dest.x += gx - at.origin.x;
        dest.y += gy - at.origin.y;
        DrawTexturePro(atlas, src, dest, Vector2{0, 0}, 0.0f, at.tint);
        return;
    }
    // Rotation turns about dest.xy and then subtracts the origin, so the glyph's
    // own place in the text joins the origin with the opposite sign.
    const Vector2 origin{at.origin.x - gx, at.origin.y - gy};
    DrawTexturePro(atlas, src, dest, origin, at.rotation, at.tint);
}

void DrawRun(const Font &font, const char *text, float spacing, const Placement &at) {
    if (text == nullptr || !IsUsable(font)) return;
    const Texture2D atlas = rlsdl::IsBuiltinFont(font) ? rlsdl::BuiltinAtlas() : font.texture;
    if (atlas.id == 0) return;
    Vector2 pen{0, 0};
    for (const char *p = text; *p != '\0';) {
        int bytes = 1;
        const int cp = DecodeUtf8(p, &bytes);
        p += bytes;
        if (cp == '\n') {
            pen.y += 1.5f * font.baseSize * at.scale;
            pen.x = 0;
            continue;
        }
        const int index = ShownGlyph(font, cp);
        if (cp != ' ' && cp != '\t') DrawGlyph(font, atlas, index, pen, at);
        pen.x += Advance(font, index) * at.scale + spacing;
    }
}

}  // namespace

extern "C" {

int GetGlyphIndex(Font font, int codepoint) { return ShownGlyph(font, codepoint); }

Vector2 MeasureTextEx(Font font, const char *text, float fontSize, float spacing) {
    if (text == nullptr || !IsUsable(font)) return Vector2{0, 0};
    const float scale = fontSize / font.baseSize;
    float widest = 0;
    bool first = true;
    float lineWidth = 0;  // base-size pixels
    int lineGlyphs = 0;
    int lines = 1;
    auto closeLine = [&]() {
        const float w = lineWidth * scale + (lineGlyphs - 1) * spacing;
        widest = first ? w : std::max(widest, w);
        first = false;
        lineWidth = 0;
        lineGlyphs = 0;
    };
    for (const char *p = text; *p != '\0';) {
        int bytes = 1;
        const int cp = DecodeUtf8(p, &bytes);
        p += bytes;
        if (cp == '\n') {
            closeLine();
            ++lines;
            continue;
        }
        lineWidth += MeasuredWidth(font, ShownGlyph(font, cp));
        ++lineGlyphs;
    }
    closeLine();
    const float lineHeight = font.baseSize * scale;
    return Vector2{widest, lineHeight + (lines - 1) * 1.5f * lineHeight};
}

int MeasureText(const char *text, int fontSize) {
    if (fontSize < RLSDL_DEFAULT_FONT_SIZE) fontSize = RLSDL_DEFAULT_FONT_SIZE;
    const Vector2 size = MeasureTextEx(GetFontDefault(), text, static_cast<float>(fontSize),
                                       static_cast<float>(fontSize / RLSDL_DEFAULT_FONT_SIZE));
    return static_cast<int>(size.x);
}

void DrawTextPro(Font font, const char *text, Vector2 position, Vector2 origin, float rotation,
                 float fontSize, float spacing, Color tint) {
    if (!IsUsable(font)) return;
    const Placement at{position, origin, rotation, fontSize / font.baseSize, tint};
    DrawRun(font, text, spacing, at);
}

void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing, Color tint) {
    DrawTextPro(font, text, position, Vector2{0, 0}, 0.0f, fontSize, spacing, tint);
}

void DrawText(const char *text, int posX, int posY, int fontSize, Color color) {
    if (fontSize < RLSDL_DEFAULT_FONT_SIZE) fontSize = RLSDL_DEFAULT_FONT_SIZE;
    const Vector2 at{static_cast<float>(posX), static_cast<float>(posY)};
    DrawTextEx(GetFontDefault(), text, at, static_cast<float>(fontSize),
               static_cast<float>(fontSize / RLSDL_DEFAULT_FONT_SIZE), color);
}

void UnloadFont(Font font) {
    if (rlsdl::IsBuiltinFont(font)) return;
    if (font.texture.id != 0) UnloadTexture(font.texture);
    delete[] font.recs;
    delete[] font.glyphs;
}

}  // extern "C"
