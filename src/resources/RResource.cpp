// RResource.cpp -- load on construction, release on destruction.
#include "resources/RResource.h"

namespace {
bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

RTexture::RTexture(std::string fileName) : texture(LoadTexture(fileName.c_str())) {}
RTexture::~RTexture() { UnloadTexture(texture); }

RSound::RSound(std::string fileName) : sound(LoadSound(fileName.c_str())) {}
RSound::~RSound() { UnloadSound(sound); }

// A TrueType loader cannot read a BMFont description, so ".fnt" goes through
// LoadFont like the boot screen's own bitmap font; everything else is
// rasterised at size 50 with the printable ASCII set.
RFont::RFont(std::string fileName)
    : font(EndsWith(fileName, ".fnt") ? LoadFont(fileName.c_str())
                                      : LoadFontEx(fileName.c_str(), 50, nullptr, 0)) {}
RFont::~RFont() { UnloadFont(font); }
