// fuzz_bmfont.cpp -- damaged BMFont description files through LoadFont.
//
// The description is written as "font.fnt" beside a real 64 x 64 page image,
// "page.png", which the seeds name. No window is open, so no texture is
// uploaded, but the whole description is parsed and checked against the page.
// A loaded font must hold glyphs sorted by code point, without duplicates,
// each rectangle inside the page.
#include <raylib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <stb_image_write.h>

#include "check_font.h"
#include "scratch.h"

namespace {

constexpr int kPageSize = 64;

// A grey PNG with a soft diagonal ramp: a coverage map like a real page.
void WritePage() {
    unsigned char grey[kPageSize * kPageSize];
    for (int y = 0; y < kPageSize; ++y) {
        for (int x = 0; x < kPageSize; ++x) grey[y * kPageSize + x] = static_cast<unsigned char>((x + y) * 2);
    }
    if (!stbi_write_png(fuzz::ScratchPath("page.png").c_str(), kPageSize, kPageSize, 1, grey, kPageSize)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    WritePage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string path = fuzz::WriteScratch("font.fnt", data, size);
    const Font builtin = GetFontDefault();
    Font font = LoadFont(path.c_str());
    if (font.glyphs == builtin.glyphs) return 0;  // rejected: the built-in font and a warning
    fuzz::CheckFont(font);
    UnloadFont(font);
    return 0;
}
