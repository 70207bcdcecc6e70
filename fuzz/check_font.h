// check_font.h -- what every font a fuzz target loaded must hold, or the run stops.
//
//   CheckFont(font);   // glyphs sorted by code point without duplicates, no rectangle with a negative side
#pragma once

#include <raylib.h>

#include <cstdlib>

namespace fuzz {

inline void CheckFont(const Font &font) {
    if (font.glyphCount <= 0 || font.glyphs == nullptr || font.recs == nullptr) std::abort();
    for (int i = 0; i < font.glyphCount; ++i) {
        const Rectangle &r = font.recs[i];
        if (i > 0 && font.glyphs[i].value <= font.glyphs[i - 1].value) std::abort();
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0) std::abort();
    }
}

}  // namespace fuzz
