// test_assets.cpp -- the manifest (AssetPaths::kDataFiles) lists exactly the
// files under data/, and each of them loads through raylib as the game loads
// it, with the sizes the screens are laid out for: pictures, both fonts (every
// letter the menu and the score screens can show), sounds and music.
#include <gtest/gtest.h>
#include <testkit.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "resources/AssetPaths.h"

namespace {

using AssetPaths::AssetKind;

// A manifest path ("data/...") as the repository holds it.
std::string Data(const char *path) { return testkit::SourcePath(path); }

// The manifest's paths of one kind, in its order.
std::vector<const char *> FilesOfKind(AssetKind kind) {
    std::vector<const char *> files;
    for (const AssetPaths::DataFile &file : AssetPaths::kDataFiles) {
        if (file.kind == kind) files.push_back(file.path);
    }
    return files;
}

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

// --- The manifest -------------------------------------------------------------

// Every file below data/, as "data/..." paths.
std::set<std::string> FilesUnderData() {
    namespace fs = std::filesystem;
    const fs::path root = testkit::SourcePath("");
    std::set<std::string> files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / "data")) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

TEST(Manifest, ListsEveryFileUnderDataOnceAndNothingElse) {
    std::set<std::string> listed;
    for (const AssetPaths::DataFile &file : AssetPaths::kDataFiles) {
        EXPECT_TRUE(listed.insert(file.path).second) << file.path << " is listed twice";
    }
    const std::set<std::string> onDisk = FilesUnderData();
    for (const std::string &path : listed) EXPECT_TRUE(onDisk.count(path)) << path << " is not in data/";
    for (const std::string &path : onDisk)
        EXPECT_TRUE(listed.count(path)) << path << " is not in the manifest";
    for (const char *required : AssetPaths::kBootRequired) {
        EXPECT_TRUE(listed.count(required)) << required << " is required at boot but not in the manifest";
    }
}

TEST(Manifest, LicencesAreTextThatNamesTheirFont) {
    const std::vector<const char *> licences = FilesOfKind(AssetKind::kLicence);
    ASSERT_EQ(licences.size(), 2u);
    for (const char *licence : licences) {
        SCOPED_TRACE(licence);
        std::ifstream in(Data(licence));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(text.size(), 200u);
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool dejavu = std::string(licence).find("DejaVu") != std::string::npos;
        EXPECT_NE(text.find(dejavu ? "dejavu" : "ocr-a"), std::string::npos);
    }
}

// --- Pictures -----------------------------------------------------------------

// The pictures the screens are laid out around; any other size is fine for the rest.
struct PictureSize {
    const char *file;
    int width;   // 0: any
    int height;  // 0: any
};

const PictureSize kLaidOut[] = {
    {AssetPaths::kMenuBackground, 800, 600},  // covers the window: the menu never clears
    {AssetPaths::kBattlefield, 800, 600},
    {AssetPaths::kPlayerSprite, 0, 200},  // halved in game: 100 px standing on the bottom edge
    {AssetPaths::kPlayerGrinSprite, 0, 200},
};

TEST(Sprites, EachLoadsAsATextureOfItsSize) {
    const std::vector<const char *> pictures = FilesOfKind(AssetKind::kPicture);
    ASSERT_FALSE(pictures.empty());
    for (const char *file : pictures) {
        SCOPED_TRACE(file);
        const Texture2D texture = LoadTexture(Data(file).c_str());
        EXPECT_NE(texture.id, 0u);
        EXPECT_GT(texture.width, 0);
        EXPECT_GT(texture.height, 0);
        for (const PictureSize &size : kLaidOut) {
            if (std::string(size.file) != file) continue;
            if (size.width != 0) {
                EXPECT_EQ(texture.width, size.width);
            }
            if (size.height != 0) {
                EXPECT_EQ(texture.height, size.height);
            }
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
    for (const char *file : {AssetPaths::kMenuBackground, AssetPaths::kBattlefield}) {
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
        {AssetPaths::kPlayerSprite, 0.3},     {AssetPaths::kPlayerGrinSprite, 0.3},
        {AssetPaths::kEnemySprite, 0.3},      {AssetPaths::kEnemySprite2, 0.3},
        {AssetPaths::kBulletSprite, 0.3},     {AssetPaths::kMenuLogo, 0.1},
        {AssetPaths::kMenuEnter, 0.2},        {AssetPaths::kCreditsPicture, 0.02},
        {AssetPaths::kCreditsPicture2, 0.02},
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
    } pairs[] = {{AssetPaths::kEnemySprite, AssetPaths::kEnemySprite2},
                 {AssetPaths::kPlayerSprite, AssetPaths::kPlayerGrinSprite}};
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.a);
        const Texture2D a = LoadTexture(Data(pair.a).c_str());
        const Texture2D b = LoadTexture(Data(pair.b).c_str());
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        UnloadTexture(a);
        UnloadTexture(b);
    }
    const Texture2D morvok = LoadTexture(Data(AssetPaths::kEnemySprite).c_str());
    EXPECT_GE(morvok.width, 64);
    EXPECT_LE(morvok.width, 100);
    EXPECT_GE(morvok.height, 64);
    EXPECT_LE(morvok.height, 100);
    UnloadTexture(morvok);
}

// --- Fonts --------------------------------------------------------------------

// Each font loads as the boot screen loads it (a ".fnt" with LoadFont, an
// outline font with LoadFontEx at 50 px), rather than the built-in stand-in.
TEST(Fonts, EachLoadsAsTheGameLoadsIt) {
    const std::vector<const char *> fonts = FilesOfKind(AssetKind::kFont);
    ASSERT_EQ(fonts.size(), 2u);
    for (const char *file : fonts) {
        SCOPED_TRACE(file);
        const std::string name = file;
        const bool bitmap = name.size() > 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
        const Font font =
            bitmap ? LoadFont(Data(file).c_str()) : LoadFontEx(Data(file).c_str(), 50, nullptr, 0);
        EXPECT_NE(font.texture.id, GetFontDefault().texture.id) << "fell back to the built-in font";
        EXPECT_GE(font.glyphCount, 95);
        UnloadFont(font);
    }
}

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
    const Font font = LoadFont(Data(AssetPaths::kDefaultFont).c_str());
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
    const Font font = LoadFont(Data(AssetPaths::kDefaultFont).c_str());
    for (const char *label : {"МОЧИТЬ НЕМЦЕВ", "Мультиплеер", "Создать Игру", "Подключение", "Лобби",
                              "В Меню", "Вернуться в меню"}) {
        SCOPED_TRACE(label);
        for (int codepoint : Codepoints(label)) EXPECT_TRUE(HasGlyph(font, codepoint));
        EXPECT_GT(MeasureTextEx(font, label, 40, 1).x, 40.0f);
    }
    UnloadFont(font);
}

TEST(Fonts, OcrFontLoadsWithGlyphsAtTheGamesSize) {
    const Font font = LoadFontEx(Data(AssetPaths::kOcraFont).c_str(), 50, nullptr, 0);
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

struct Length {
    const char *file;
    double minSeconds;
    double maxSeconds;
};

// The effects whose length matters; every other sound lasts 0.1 to 2 s.
const Length kLengths[] = {
    {AssetPaths::kChimeSound, 0.05, 2.0},
    {AssetPaths::kShotSound, 0.05, 1.0},
    {AssetPaths::kScratchSound, 1.0, 2.0},  // the record scratch when a game ends
};

Length LengthOf(const char *file) {
    for (const Length &length : kLengths) {
        if (std::string(length.file) == file) return length;
    }
    return {file, 0.1, 2.0};
}

// Each effect plays to its end, audible, under full scale, and starts and ends
// near silence (no click).
TEST(Sounds, EachPlaysCleanlyForItsLength) {
    const std::vector<const char *> sounds = FilesOfKind(AssetKind::kSound);
    ASSERT_FALSE(sounds.empty());
    for (const char *file : sounds) {
        SCOPED_TRACE(file);
        const Sound sound = LoadSound(Data(file).c_str());
        ASSERT_NE(sound.stream.buffer, nullptr);
        const double seconds = sound.frameCount / 44100.0;
        EXPECT_GE(seconds, LengthOf(file).minSeconds);
        EXPECT_LE(seconds, LengthOf(file).maxSeconds);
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
    const std::vector<const char *> sounds = FilesOfKind(AssetKind::kSound);
    std::vector<unsigned> lengths;
    std::vector<float> openings;
    for (const char *file : sounds) {
        const Sound sound = LoadSound(Data(file).c_str());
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
                << sounds[i] << " and " << sounds[j] << " are the same sound";
        }
    }
}

TEST(Music, EachTrackLoadsAndPlaysForItsLength) {
    const std::vector<const char *> tracks = FilesOfKind(AssetKind::kMusic);
    ASSERT_FALSE(tracks.empty());
    for (const char *file : tracks) {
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
