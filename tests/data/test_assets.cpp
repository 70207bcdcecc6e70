// test_assets.cpp -- every file the game loads from data/ loads through raylib as the
// game loads it, with the sizes the screens are laid out for: sprites, both
// fonts (every letter the menu and the score screens can show), sounds and music.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string Data(const std::string &name) { return std::string(VEXMORA_DATA_DIR) + "/" + name; }

// One window for the whole program: textures and fonts need its GL context.
class AssetsEnv : public ::testing::Environment {
public:
    void SetUp() override {
        InitWindow(800, 600, "assets");
        ASSERT_TRUE(IsWindowReady()) << "no window: run under xvfb-run";
        InitAudioDevice();
        TestAudioOffline(true);
    }
    void TearDown() override {
        CloseAudioDevice();
        CloseWindow();
    }
};

const auto *const kEnv = ::testing::AddGlobalTestEnvironment(new AssetsEnv);

// --- Sprites ------------------------------------------------------------------

struct Sprite {
    const char *file;
    int width;   // 0: any
    int height;  // 0: any
};

const Sprite kSprites[] = {
    {"sprites/bg_menu.png", 800, 600},  // covers the window: the menu never clears
    {"sprites/battlefield.png", 800, 600},
    {"sprites/menu_logo.png", 0, 0},
    {"sprites/menu_enter.png", 0, 0},
    {"sprites/dravik.png", 0, 200},  // halved in game: 100 px standing on the bottom edge
    {"sprites/dravik_grin.png", 0, 200},
    {"sprites/morvok.png", 0, 0},
    {"sprites/morvok2.png", 0, 0},
    {"sprites/bullet.png", 0, 0},
    {"fonts/prebaked/prebaked_madeby.png", 0, 0},
    {"fonts/prebaked/prebaked_madeby2.png", 0, 0},
};

TEST(Sprites, EachLoadsAsATextureOfItsSize) {
    for (const Sprite &sprite : kSprites) {
        SCOPED_TRACE(sprite.file);
        const Texture2D texture = LoadTexture(Data(sprite.file).c_str());
        EXPECT_NE(texture.id, 0u);
        EXPECT_GT(texture.width, 0);
        EXPECT_GT(texture.height, 0);
        if (sprite.width != 0) {
            EXPECT_EQ(texture.width, sprite.width);
        }
        if (sprite.height != 0) {
            EXPECT_EQ(texture.height, sprite.height);
        }
        UnloadTexture(texture);
    }
}

// Counts of fully transparent and fully opaque pixels of an image file.
struct AlphaCounts {
    long clear = 0;
    long solid = 0;
    long total = 0;
};

AlphaCounts CountAlpha(const std::string &file) {
    AlphaCounts counts;
    const Image image = LoadImage(file.c_str());
    EXPECT_EQ(image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) << file;
    const auto *pixels = static_cast<const unsigned char *>(image.data);
    counts.total = static_cast<long>(image.width) * image.height;
    for (long i = 0; pixels != nullptr && i < counts.total; ++i) {
        counts.clear += pixels[4 * i + 3] == 0;
        counts.solid += pixels[4 * i + 3] == 255;
    }
    UnloadImage(image);
    return counts;
}

TEST(Sprites, BackgroundsAreOpaque) {
    for (const char *file : {"sprites/bg_menu.png", "sprites/battlefield.png"}) {
        SCOPED_TRACE(file);
        const AlphaCounts alpha = CountAlpha(Data(file));
        EXPECT_EQ(alpha.total, 800L * 600L);
        EXPECT_EQ(alpha.solid, alpha.total);
    }
}

// Figures drawn over the backgrounds have a clear surround and a solid body;
// the credit pictures are mostly clear, lettering on nothing.
TEST(Sprites, FiguresHaveClearEdgesAndSolidBodies) {
    const struct {
        const char *file;
        double solidShare;  // at least this share of the pixels fully opaque
    } figures[] = {
        {"sprites/dravik.png", 0.3},
        {"sprites/dravik_grin.png", 0.3},
        {"sprites/morvok.png", 0.3},
        {"sprites/morvok2.png", 0.3},
        {"sprites/bullet.png", 0.3},
        {"sprites/menu_logo.png", 0.1},
        {"sprites/menu_enter.png", 0.2},
        {"fonts/prebaked/prebaked_madeby.png", 0.02},
        {"fonts/prebaked/prebaked_madeby2.png", 0.02},
    };
    for (const auto &figure : figures) {
        SCOPED_TRACE(figure.file);
        const AlphaCounts alpha = CountAlpha(Data(figure.file));
        EXPECT_GT(alpha.clear, 0);
        EXPECT_GE(alpha.solid, figure.solidShare * static_cast<double>(alpha.total));
    }
}

TEST(Sprites, PlayerAndEnemyFramesMatch) {
    const struct {
        const char *a;
        const char *b;
    } pairs[] = {{"sprites/morvok.png", "sprites/morvok2.png"},
                 {"sprites/dravik.png", "sprites/dravik_grin.png"}};
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.a);
        const Texture2D a = LoadTexture(Data(pair.a).c_str());
        const Texture2D b = LoadTexture(Data(pair.b).c_str());
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        UnloadTexture(a);
        UnloadTexture(b);
    }
    const Texture2D morvok = LoadTexture(Data("sprites/morvok.png").c_str());
    EXPECT_GE(morvok.width, 64);
    EXPECT_LE(morvok.width, 100);
    EXPECT_GE(morvok.height, 64);
    EXPECT_LE(morvok.height, 100);
    UnloadTexture(morvok);
}

// --- Fonts --------------------------------------------------------------------

// True when `font` has its own glyph (not the '?' stand-in) with a picture for `codepoint`.
::testing::AssertionResult HasGlyph(const Font &font, int codepoint) {
    const int index = GetGlyphIndex(font, codepoint);
    if (index < 0 || index >= font.glyphCount || font.glyphs[index].value != codepoint) {
        return ::testing::AssertionFailure() << "no glyph for U+" << std::hex << codepoint;
    }
    if (codepoint != ' ' && (font.recs[index].width <= 0 || font.recs[index].height <= 0)) {
        return ::testing::AssertionFailure() << "empty glyph for U+" << std::hex << codepoint;
    }
    return ::testing::AssertionSuccess();
}

std::vector<int> AsciiAndCyrillic() {
    std::vector<int> codepoints;
    for (int c = 32; c <= 126; ++c) codepoints.push_back(c);
    for (int c = 0x410; c <= 0x44F; ++c) codepoints.push_back(c);  // А..я
    codepoints.push_back(0x401);                                   // Ё
    codepoints.push_back(0x451);                                   // ё
    return codepoints;
}

TEST(Fonts, BitmapFontHasAsciiAndEveryRussianLetter) {
    const Font font = LoadFont(Data("fonts/defaultfont.fnt").c_str());
    ASSERT_NE(font.texture.id, GetFontDefault().texture.id) << "fell back to the built-in font";
    EXPECT_GE(font.baseSize, 25) << "baked large enough for the 25-50 px texts";
    EXPECT_EQ(font.glyphCount, 95 + 64 + 2);
    for (int codepoint : AsciiAndCyrillic()) EXPECT_TRUE(HasGlyph(font, codepoint));
    UnloadFont(font);
}

// Code points of a UTF-8 string (the labels below are well-formed two-byte Cyrillic and ASCII).
std::vector<int> Codepoints(const std::string &text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            out.push_back(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            out.push_back(-1);  // not expected in the game's labels
        }
    }
    return out;
}

// The Russian labels of the menu, the lobby and the game-over screen.
TEST(Fonts, EveryLetterOfTheGamesLabelsHasAGlyph) {
    const Font font = LoadFont(Data("fonts/defaultfont.fnt").c_str());
    for (const char *label : {"МОЧИТЬ НЕМЦЕВ", "Мультиплеер", "Создать Игру", "Подключение", "Лобби",
                              "В Меню", "Вернуться в меню"}) {
        SCOPED_TRACE(label);
        for (int codepoint : Codepoints(label)) EXPECT_TRUE(HasGlyph(font, codepoint));
        EXPECT_GT(MeasureTextEx(font, label, 40, 1).x, 40.0f);
    }
    UnloadFont(font);
}

TEST(Fonts, OcrFontLoadsWithGlyphsAtTheGamesSize) {
    const Font font = LoadFontEx(Data("fonts/ocratamvorrus_lat.otf").c_str(), 50, nullptr, 0);
    ASSERT_NE(font.texture.id, GetFontDefault().texture.id) << "fell back to the built-in font";
    EXPECT_EQ(font.baseSize, 50);
    EXPECT_EQ(font.glyphCount, 95);
    for (int c = 32; c <= 126; ++c) EXPECT_TRUE(HasGlyph(font, c));
    const Vector2 size = MeasureTextEx(font, "SCORE 0123456789", 50, 0);
    EXPECT_GT(size.x, 300.0f);
    EXPECT_GT(size.y, 30.0f);
    UnloadFont(font);
}

// --- Sounds and music ---------------------------------------------------------

std::vector<float> MixFrames(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    TestAudioMix(out.data(), frames);
    return out;
}

float Peak(const std::vector<float> &mix) {
    float peak = 0.0f;
    for (float sample : mix) peak = std::max(peak, std::fabs(sample));
    return peak;
}

struct Effect {
    const char *file;
    double minSeconds;
    double maxSeconds;
};

const Effect kEffects[] = {
    {"tink.wav", 0.05, 2.0},
    {"shot.wav", 0.05, 1.0},
    {"scratch.wav", 1.0, 2.0},  // the record scratch when a game ends
    {"morvok_sounds/death1.wav", 0.1, 2.0},
    {"morvok_sounds/death2.wav", 0.1, 2.0},
    {"morvok_sounds/speak1.wav", 0.1, 2.0},
    {"morvok_sounds/speak2.wav", 0.1, 2.0},
    {"morvok_sounds/sheisse-koph.wav", 0.1, 2.0},
};

// Each effect plays to its end, audible, under full scale, and starts and ends
// near silence (no click).
TEST(Sounds, EachPlaysCleanlyForItsLength) {
    for (const Effect &effect : kEffects) {
        SCOPED_TRACE(effect.file);
        const Sound sound = LoadSound(Data(effect.file).c_str());
        ASSERT_NE(sound.stream.buffer, nullptr);
        const double seconds = sound.frameCount / 44100.0;
        EXPECT_GE(seconds, effect.minSeconds);
        EXPECT_LE(seconds, effect.maxSeconds);
        PlaySound(sound);
        const std::vector<float> mix = MixFrames(static_cast<int>(sound.frameCount));
        EXPECT_FALSE(IsSoundPlaying(sound));
        EXPECT_GT(Peak(mix), 0.25f);
        EXPECT_LT(Peak(mix), 1.0f);
        EXPECT_LT(std::fabs(mix.front()), 0.02f);
        EXPECT_LT(std::fabs(mix.back()), 0.02f);
        UnloadSound(sound);
    }
}

TEST(Sounds, EachEffectIsDistinct) {
    std::vector<unsigned> lengths;
    std::vector<float> openings;
    for (const Effect &effect : kEffects) {
        const Sound sound = LoadSound(Data(effect.file).c_str());
        PlaySound(sound);
        const std::vector<float> mix = MixFrames(static_cast<int>(sound.frameCount));
        double sum = 0.0;
        for (float sample : mix) sum += std::fabs(sample);
        openings.push_back(static_cast<float>(sum));
        lengths.push_back(sound.frameCount);
        UnloadSound(sound);
    }
    for (size_t i = 0; i < lengths.size(); ++i) {
        for (size_t j = i + 1; j < lengths.size(); ++j) {
            EXPECT_FALSE(lengths[i] == lengths[j] && openings[i] == openings[j])
                << kEffects[i].file << " and " << kEffects[j].file << " are the same sound";
        }
    }
}

TEST(Music, EachTrackLoadsAndPlaysForItsLength) {
    for (const char *file : {"menu_music.ogg", "sacredwar.ogg", "dailyagony.xm"}) {
        SCOPED_TRACE(file);
        Music music = LoadMusicStream(Data(file).c_str());
        ASSERT_NE(music.stream.buffer, nullptr);
        EXPECT_GE(GetMusicTimeLength(music), 30.0f);
        EXPECT_LE(GetMusicTimeLength(music), 90.0f);
        music.looping = false;
        PlayMusicStream(music);
        double energy = 0.0;
        long frames = 0;
        float peak = 0.0f;
        while (IsMusicStreamPlaying(music) && frames < 100L * 44100) {
            UpdateMusicStream(music);
            const std::vector<float> block = MixFrames(735);  // one game frame
            for (float sample : block) energy += static_cast<double>(sample) * sample;
            peak = std::max(peak, Peak(block));
            frames += 735;
        }
        EXPECT_NEAR(frames / 44100.0, GetMusicTimeLength(music), 0.1) << "plays to its end, then stops";
        EXPECT_GT(std::sqrt(energy / (2.0 * static_cast<double>(frames))), 0.03) << "audible throughout";
        EXPECT_LE(peak, 1.0f);
        UnloadMusicStream(music);
    }
}

}  // namespace
