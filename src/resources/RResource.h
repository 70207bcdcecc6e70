// RResource.h -- wrappers that own one loaded raylib value each: made from a
// file name, they load it at once, and destroyed, they release it. GetData()
// points at the value. Ask the ResourceSystem for them by file name.
//
// Three plain classes rather than one template: each names its value for
// what it is (texture, sound, font), and only RSound and RFont can be made
// empty.
#pragma once

#include <raylib.h>

#include <string>

class RResource {
public:
    RResource() = default;
    virtual ~RResource() = default;
    RResource(const RResource &) = delete;  // one owner per loaded value
    RResource &operator=(const RResource &) = delete;
};

class RTexture : public RResource {
public:
    explicit RTexture(std::string fileName);
    ~RTexture() override;
    Texture2D *GetData() { return &texture; }

    Texture2D texture = {};
};

class RSound : public RResource {
public:
    RSound() = default;  // holds nothing
    explicit RSound(std::string fileName);
    ~RSound() override;
    Sound *GetData() { return &sound; }

    Sound sound = {};
};

class RFont : public RResource {
public:
    RFont() = default;                     // holds nothing
    explicit RFont(std::string fileName);  // ".fnt": LoadFont (bitmap font); otherwise LoadFontEx at size 50
    ~RFont() override;
    Font *GetData() { return &font; }

    Font font = {};
};
