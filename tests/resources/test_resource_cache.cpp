// test_resource_cache.cpp -- the file-name cache: kinds by extension, null
// entries, the found line, unload and reload, fonts, files that are missing.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <algorithm>
#include <string>

#include "resources/ResourceSystem.h"
#include "screens_harness.h"

namespace {

const char *kFound = "[ResourceSystem] found existing RResource!";

// Each test works in a fresh copy of data/ and counts the found lines logged
// since it began.
class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreensOpenWindow();
        ASSERT_TRUE(IsWindowReady());
    }
    int FoundLines() const { return mark.Count(kFound); }
    DataDir data;
    LogMark mark;
};

enum class Kind { Null, Texture, Sound, Font };

Kind KindOf(RResource *r) {
    if (r == nullptr) return Kind::Null;
    if (dynamic_cast<RTexture *>(r) != nullptr) return Kind::Texture;
    if (dynamic_cast<RSound *>(r) != nullptr) return Kind::Sound;
    if (dynamic_cast<RFont *>(r) != nullptr) return Kind::Font;
    return Kind::Null;
}

TEST_F(ResourceCacheTest, KindComesFromTheTextAfterTheLastDot) {
    // Files that do not exist still make their wrapper (holding an empty value).
    struct Case {
        const char *name;
        Kind kind;
    } cases[] = {
        {"data/sprites/bullet.png", Kind::Texture},
        {"data/some.archive.png", Kind::Texture},  // two dots: only the last counts
        {"png", Kind::Texture},                    // no dot: all of it is the extension
        {"data/shot.wav", Kind::Sound},
        {"data/menu_music.ogg", Kind::Sound},
        {"data/menu_music.OGG", Kind::Null},  // case matters
        {"data/notes.txt", Kind::Null},
        {"data/trailing.", Kind::Null},  // empty extension
        {"data/fonts/ocratamvorrus_lat.otf", Kind::Font},
        {"data/fonts/defaultfont.fnt", Kind::Font},
        {"pic.jpg", Kind::Texture},
        {"pic.tga", Kind::Texture},
    };
    ResourceSystem cache;
    for (const Case &c : cases) {
        EXPECT_EQ(KindOf(cache.GetResourceByFileName(c.name)), c.kind) << c.name;
    }
    // Every name, null ones included, is now cached: asking again logs the found line.
    for (const Case &c : cases) {
        EXPECT_EQ(KindOf(cache.GetResourceByFileName(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(FoundLines(), static_cast<int>(std::size(cases)));
}

TEST_F(ResourceCacheTest, SameNameLoadsOnceAndUnloadForgetsIt) {
    ResourceSystem cache;
    RResource *first = cache.GetResourceByFileName("data/sprites/bullet.png");
    ASSERT_EQ(KindOf(first), Kind::Texture);
    Texture2D *tex = static_cast<RTexture *>(first)->GetData();
    EXPECT_NE(tex->id, 0u);
    EXPECT_GT(tex->width, 0);
    EXPECT_EQ(FoundLines(), 0) << "a first load logs nothing";
    EXPECT_EQ(cache.GetResourceByFileName("data/sprites/bullet.png"), first);
    EXPECT_EQ(FoundLines(), 1);

    cache.UnloadResource("data/never-loaded.png");  // nothing happens
    cache.UnloadResource("data/sprites/bullet.png");
    RResource *again = cache.GetResourceByFileName("data/sprites/bullet.png");
    ASSERT_EQ(KindOf(again), Kind::Texture);
    EXPECT_NE(static_cast<RTexture *>(again)->GetData()->id, 0u) << "reloaded from the file";
    EXPECT_EQ(FoundLines(), 1) << "the reload is a miss, not a hit";
}

TEST_F(ResourceCacheTest, LoadingACachedNameHandsOutTheCachedWrapper) {
    ResourceSystem cache;
    RResource *first = cache.LoadResource("data/sprites/bullet.png");
    EXPECT_EQ(cache.LoadResource("data/sprites/bullet.png"), first);
}

TEST_F(ResourceCacheTest, NullEntryIsRemovedByUnload) {
    ResourceSystem cache;
    EXPECT_EQ(cache.GetResourceByFileName("x.txt"), nullptr);
    cache.UnloadResource("x.txt");
    EXPECT_EQ(cache.GetResourceByFileName("x.txt"), nullptr);
    EXPECT_EQ(FoundLines(), 0) << "after the unload the name was a miss again";
}

TEST_F(ResourceCacheTest, FontsLoadAtSizeFiftyOrAsBitmapFonts) {
    ResourceSystem cache;
    auto *otf = dynamic_cast<RFont *>(cache.GetResourceByFileName("data/fonts/ocratamvorrus_lat.otf"));
    ASSERT_NE(otf, nullptr);
    EXPECT_EQ(otf->GetData()->baseSize, 50);
    EXPECT_EQ(otf->GetData()->glyphCount, 95);
    EXPECT_NE(otf->GetData()->texture.id, 0u);

    auto *fnt = dynamic_cast<RFont *>(cache.GetResourceByFileName("data/fonts/defaultfont.fnt"));
    ASSERT_NE(fnt, nullptr);
    EXPECT_GT(fnt->GetData()->glyphCount, 95) << "the bitmap font carries Cyrillic as well";
    EXPECT_NE(fnt->GetData()->texture.id, 0u);
}

// A file that cannot be read still makes its wrapper, holding what the
// layer hands back then: an empty sound or texture, or the built-in font.
// Unloading it forgets the name like any other and leaves the built-in font
// drawable. (The default-made RSound and RFont hold empty values too; nothing
// makes them, so no test here guards them.)
TEST_F(ResourceCacheTest, AMissingFileGivesAnEmptyValueThatUnloadsLikeAnyOther) {
    const char *const missing[] = {"data/missing.wav", "data/fonts/missing.otf", "data/fonts/missing.fnt",
                                   "data/sprites/missing.png"};
    ResourceSystem cache;
    for (const char *name : missing) {
        RResource *r = cache.GetResourceByFileName(name);
        switch (KindOf(r)) {
            case Kind::Sound:
                EXPECT_EQ(static_cast<RSound *>(r)->GetData()->frameCount, 0u) << name;
                EXPECT_EQ(static_cast<RSound *>(r)->GetData()->stream.buffer, nullptr) << name;
                break;
            case Kind::Font:
                EXPECT_EQ(static_cast<RFont *>(r)->GetData()->texture.id, GetFontDefault().texture.id) << name;
                EXPECT_EQ(static_cast<RFont *>(r)->GetData()->glyphs, GetFontDefault().glyphs) << name;
                break;
            case Kind::Texture:
                EXPECT_EQ(static_cast<RTexture *>(r)->GetData()->id, 0u) << name;
                break;
            case Kind::Null:
                ADD_FAILURE() << name << ": no wrapper";
                break;
        }
        cache.UnloadResource(name);
        EXPECT_NE(cache.GetResourceByFileName(name), nullptr) << name;
    }
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(GetFontDefault(), "Score", {10, 10}, 20, 1, WHITE);
    EndDrawing();
    int w = 0, h = 0;
    const unsigned char *frame = TestLastFrame(&w, &h);
    ASSERT_NE(frame, nullptr);
    long lit = 0;
    for (long i = 0; i < (long)w * h; ++i) lit += frame[i * 4] > 128 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the built-in font still draws";
    EXPECT_EQ(FoundLines(), 0) << "after its unload each name was a miss again";
}

}  // namespace
