// font_ttf.cpp -- LoadFontEx: TrueType and OpenType (CFF too) rasterised with stb_truetype into one atlas.
//
// Glyphs are baked once at the requested pixel height and packed on shelves with
// 4 px of empty padding around each, so scaled or rotated drawing never samples
// a neighbour. stb_truetype reads the file without bounds checks of its own:
// font_ttf_checks.cpp walks what it will read first, so a damaged file is
// refused (built-in font, one warning) instead of being read past its end.
#include <raylib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdint>

#include "config.h"
#include "font_internal.h"
#include "font_ttf_checks.h"
#include "internal.h"

namespace {

using rlsdl::GlyphDraft;

bool ReadWholeFile(const char *path, std::vector<unsigned char> *data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > RLSDL_FONT_TTF_MAX_FILE_BYTES) return false;
    in.seekg(0, std::ios::beg);
    data->resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char *>(data->data()), size);
    return static_cast<bool>(in);
}

std::vector<int> CodepointsToBake(const int *chars, int count) {
    std::vector<int> cps;
    if (chars != nullptr && count > 0) return std::vector<int>(chars, chars + count);
    const int n = count > 0 ? count : RLSDL_FONT_TTF_CHAR_COUNT;
    for (int i = 0; i < n; ++i) cps.push_back(RLSDL_FONT_TTF_FIRST_CHAR + i);
    return cps;
}

struct Baked {
    GlyphDraft draft;
    std::vector<unsigned char> coverage;  // width * height, one byte per pixel
    int width = 0, height = 0;
};

// The pixels a glyph's cell will take, padding included, asked before
// stb_truetype allocates its bitmap (its own product is an int and overflows
// at absurd sizes). A space is one advance wide and as tall as the font.
int64_t CellPixels(const stbtt_fontinfo &info, int cp, float scale, int size) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
    int64_t w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
    if (cp == ' ') {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        w = std::max(static_cast<int64_t>(advance * scale), w);
        h = std::max(static_cast<int64_t>(size), h);
    }
    return (w + 2 * RLSDL_FONT_TTF_PADDING) * (h + 2 * RLSDL_FONT_TTF_PADDING);
}

Baked BakeGlyph(const stbtt_fontinfo &info, int cp, float scale, int ascent, int size) {
    Baked b;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    b.draft.value = cp;
    b.draft.advanceX = static_cast<int>(advance * scale);
    int xoff = 0, yoff = 0;
    unsigned char *bitmap =
        stbtt_GetCodepointBitmap(&info, scale, scale, cp, &b.width, &b.height, &xoff, &yoff);
    if (bitmap != nullptr && b.width > 0 && b.height > 0) {
        b.coverage.assign(bitmap, bitmap + static_cast<size_t>(b.width) * b.height);
    } else {
        b.width = b.height = 0;
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    if (cp == ' ') {  // an empty cell one advance wide, as tall as the font
        b.width = std::max(b.draft.advanceX, 0);
        b.height = size;
        b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
        xoff = yoff = 0;
    }
    b.draft.offsetX = xoff;
    b.draft.offsetY = yoff + static_cast<int>(ascent * scale);
    return b;
}

int AtlasWidthFor(const std::vector<Baked> &glyphs) {
    double area = 0;
    int widest = 0;
    for (const Baked &b : glyphs) {
        area += static_cast<double>(b.width + 2 * RLSDL_FONT_TTF_PADDING) *
                (b.height + 2 * RLSDL_FONT_TTF_PADDING);
        widest = std::max(widest, b.width + 2 * RLSDL_FONT_TTF_PADDING);
    }
    int width = 64;
    while (width < widest || width < std::sqrt(area) * 1.2) width *= 2;
    return width;
}

// Shelf packing in code point order; returns the atlas height used.
int Pack(std::vector<Baked> *glyphs, int atlasWidth) {
    int x = 0, y = 0, shelf = 0;
    for (Baked &b : *glyphs) {
        const int cellW = b.width + 2 * RLSDL_FONT_TTF_PADDING, cellH = b.height + 2 * RLSDL_FONT_TTF_PADDING;
        if (x + cellW > atlasWidth) x = 0, y += shelf, shelf = 0;
        b.draft.rec = Rectangle{static_cast<float>(x + RLSDL_FONT_TTF_PADDING),
                                static_cast<float>(y + RLSDL_FONT_TTF_PADDING), static_cast<float>(b.width),
                                static_cast<float>(b.height)};
        x += cellW;
        shelf = std::max(shelf, cellH);
    }
    return std::max(y + shelf, 1);
}

// White ink whose alpha is the rasterised coverage.
std::vector<unsigned char> Paint(const std::vector<Baked> &glyphs, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (const Baked &b : glyphs) {
        const int x0 = static_cast<int>(b.draft.rec.x), y0 = static_cast<int>(b.draft.rec.y);
        for (int row = 0; row < b.height; ++row) {
            for (int col = 0; col < b.width; ++col) {
                unsigned char *px = &rgba[(static_cast<size_t>(y0 + row) * width + x0 + col) * 4];
                px[0] = px[1] = px[2] = 255;
                px[3] = b.coverage[static_cast<size_t>(row) * b.width + col];
            }
        }
    }
    return rgba;
}

bool TooLarge(std::string *why) {
    *why = "too large to bake at this size";
    return false;
}

bool Bake(const std::vector<unsigned char> &data, int size, const std::vector<int> &codepoints, Font *out,
          std::string *why) {
    stbtt_fontinfo info;
    if (!rlsdl::OpenCheckedFont(data, codepoints, size, &info, why)) return false;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Sizes too large to bake are refused by counting first, not by catching
    // a failed allocation: the browser build has C++ exceptions turned off.
    int64_t pixels = 0;
    for (int cp : codepoints) {
        pixels += CellPixels(info, cp, scale, size);
        if (pixels > RLSDL_FONT_TTF_MAX_BAKE_PIXELS) return TooLarge(why);
    }
    std::vector<Baked> glyphs;
    for (int cp : codepoints) glyphs.push_back(BakeGlyph(info, cp, scale, ascent, size));
    const int width = AtlasWidthFor(glyphs);
    const int height = Pack(&glyphs, width);
    if (static_cast<int64_t>(width) * height > RLSDL_FONT_TTF_MAX_BAKE_PIXELS) return TooLarge(why);
    std::vector<unsigned char> rgba = Paint(glyphs, width, height);
    const Image image{rgba.data(), width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    std::vector<GlyphDraft> drafts;
    for (Baked &b : glyphs) drafts.push_back(b.draft);
    *out = rlsdl::MakeFont(std::move(drafts), size, RLSDL_FONT_TTF_PADDING, LoadTextureFromImage(image));
    return true;
}

}  // namespace

namespace rlsdl {

bool LoadTtfFont(const char *path, int size, const int *chars, int count, Font *out, std::string *why) {
    std::vector<unsigned char> data;
    if (size <= 0) {
        *why = "size must be positive";
        return false;
    }
    if (path == nullptr || !ReadWholeFile(path, &data)) {
        *why = "file cannot be read";
        return false;
    }
    if (data.size() < 16) {
        *why = "file is too short to be a font";
        return false;
    }
    return Bake(data, size, CodepointsToBake(chars, count), out, why);
}

}  // namespace rlsdl

extern "C" Font LoadFontEx(const char *fileName, int fontSize, int *fontChars, int glyphCount) {
    Font font{};
    std::string why = "file type not supported (TrueType/OpenType only)";
    const bool outline = rlsdl::HasExtension(fileName, ".ttf") || rlsdl::HasExtension(fileName, ".otf");
    if (outline && rlsdl::LoadTtfFont(fileName, fontSize, fontChars, glyphCount, &font, &why)) return font;
    rlsdl::FontWarn(why, fileName);
    return GetFontDefault();
}
