// font_ttf_checks.h -- opening a TrueType/OpenType file for stb_truetype only
// once every byte it will read is known to be there.
#pragma once

#include <stb_truetype.h>

#include <string>
#include <vector>

namespace rlsdl {

// Checks the parts of `data` that stb_truetype reads to bake `codepoints` at
// `pixelHeight`, then opens the font into `info`. On false, `why` says what is
// damaged in one short phrase and `info` must not be used. `data` must outlive `info`.
bool OpenCheckedFont(const std::vector<unsigned char> &data, const std::vector<int> &codepoints,
                     int pixelHeight, stbtt_fontinfo *info, std::string *why);

}  // namespace rlsdl
