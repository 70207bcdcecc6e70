// test_audio_errors.cpp -- what goes wrong with audio files stays small: a missing,
// cut short or non-audio file loads as an empty value with one warning line, and
// every call on an empty Sound or Music does nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_audio_support.h"

using namespace audiotest;

namespace {

// Feeds damaged, missing and mismatched audio files to the two loaders, and empty or crossed
// values to the playback calls, checking that nothing loads, plays or prints more than it should.
// The fixture opens the audio device once in offline mode, so tests pull samples with Mix and
// measure them. The helpers write bad files into a scratch folder, mostly by cutting good bytes
// short. The file tests pass a table of these to one shared checker, with a lambda that reduces a
// Sound or Music to its buffer and frame count.
class AudioErrors : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitAudioDevice();
        TestAudioOffline(true);
    }
    // Pool voices outlive a single test, so they are stopped here; the checks for zero playing
    // sounds and a silent mix rely on it.
    void SetUp() override { StopSoundMulti(); }

    // Writes `bytes` to a file called `name` in the scratch folder; returns its path.
    std::string Make(const std::string &name, const std::vector<std::uint8_t> &bytes) {
        const std::string path = dir_.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    std::string MakeFolder(const std::string &name) {
        const std::string path = dir_.File(name);
        // This overload throws when the folder can't be created, which fails the test instead of
        // quietly turning the case into a missing file.
        std::filesystem::create_directory(path);
        return path;
    }
    std::vector<std::uint8_t> GoodWav() {
        WriteSineWav(dir_.File("good.wav"), 4410, 441.0, 0.5);
        return ReadBytes(dir_.File("good.wav"));
    }

    // gtest builds a new fixture object for each test, so each gets its own ScratchDir.
    ScratchDir dir_;
};

// A count past the end is clamped to the whole input. Callers that pass size() - 200 need a longer
// file: size_t would wrap to a huge value, and the clamp would then hand back the uncut file.
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t> &bytes, size_t count) {
    return std::vector<std::uint8_t>(bytes.begin(),
                                     bytes.begin() + static_cast<long>(std::min(count, bytes.size())));
}

std::vector<std::uint8_t> Text(const std::string &text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct BadFile {
    const char *what;
    std::string path;
};

// What a load gave: a Sound's or a Music's buffer and frame count.
struct Loaded {
    rAudioBuffer *buffer;
    unsigned frames;
};

// Each file loads as the empty value, with one warning line that names it.
template <size_t N, typename Load>
void ExpectEachLoadsEmptyWithOneWarning(const BadFile (&cases)[N], Load load) {
    for (const BadFile &bad : cases) {
        SCOPED_TRACE(bad.what);
        Loaded loaded{};
        // Only the load runs under capture, so the warning count can't pick up output from
        // preparing the files.
        const std::string out = CaptureOutput([&] { loaded = load(bad.path.c_str()); });
        EXPECT_EQ(loaded.buffer, nullptr);
        EXPECT_EQ(loaded.frames, 0u);
        // Exactly one: a silent failure fails here just as a doubled warning does.
        EXPECT_EQ(CountLines(out, "WARNING: "), 1) << out;
        EXPECT_NE(out.find(bad.path), std::string::npos) << "the warning names the file: " << out;
    }
}

TEST_F(AudioErrors, BadSoundFilesLoadEmptyWithOneWarning) {
    const std::vector<std::uint8_t> wav = GoodWav();
    const std::vector<std::uint8_t> ogg = ReadBytes(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg"));
    // Make writes its file while the array is being built, so the files are in place before the
    // first load. The .mp3 case holds valid WAV bytes, so only its name can be the reason for
    // refusal.
    const BadFile cases[] = {
        {"missing", dir_.File("nowhere.wav")},
        {"empty", Make("empty.wav", {})},
        {"text named .wav", Make("notes.wav", Text("this is not a sound\n"))},
        {"WAV cut in its header", Make("header.wav", Prefix(wav, 30))},
        {"WAV cut in its samples", Make("cut.wav", Prefix(wav, wav.size() / 2))},
        {"text named .ogg", Make("notes.ogg", Text("OggS but not really\n"))},
        {"OGG cut in its headers", Make("cut.ogg", Prefix(ogg, 100))},
        {"OGG cut in its audio", Make("cutaudio.ogg", Prefix(ogg, ogg.size() - 200))},
        {"unknown extension", Make("tone.mp3", wav)},
        {"folder", dir_.File("")},
    };
    ExpectEachLoadsEmptyWithOneWarning(cases, [](const char *path) {
        const Sound sound = LoadSound(path);
        return Loaded{sound.stream.buffer, sound.frameCount};
    });
}

TEST_F(AudioErrors, BadMusicFilesLoadEmptyWithOneWarning) {
    const std::vector<std::uint8_t> xm = MakeXm(8);
    const std::vector<std::uint8_t> ogg = ReadBytes(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg"));
    // The WAV here is intact and is refused as music all the same. The two folders carry music
    // extensions, so their names alone don't rule them out.
    const BadFile cases[] = {
        {"missing", dir_.File("nowhere.ogg")},
        {"empty OGG", Make("empty.ogg", {})},
        {"empty XM", Make("empty.xm", {})},
        {"text named .ogg", Make("notes.ogg", Text("this is not music\n"))},
        {"text named .xm", Make("notes.xm", Text("Extended Module: but nothing else"))},
        {"OGG cut in its headers", Make("cut.ogg", Prefix(ogg, 100))},
        {"OGG cut in its audio", Make("cutaudio.ogg", Prefix(ogg, ogg.size() - 200))},
        {"XM cut in its header", Make("cut.xm", Prefix(xm, 60))},
        {"XM cut in its pattern", Make("cutpattern.xm", Prefix(xm, 360))},
        {"XM cut in its sample", Make("cutsample.xm", Prefix(xm, xm.size() - 10))},
        {"WAV as music", Make("tone.wav", GoodWav())},
        {"folder named .ogg", MakeFolder("folder.ogg")},
        {"folder named .xm", MakeFolder("folder.xm")},
    };
    ExpectEachLoadsEmptyWithOneWarning(cases, [](const char *path) {
        const Music music = LoadMusicStream(path);
        return Loaded{music.stream.buffer, music.frameCount};
    });
}

TEST_F(AudioErrors, NullFileNamesLoadEmptyWithOneWarning) {
    Sound sound{};
    Music music{};
    const std::string out = CaptureOutput([&] {
        sound = LoadSound(nullptr);
        music = LoadMusicStream(nullptr);
    });
    // With no name to look for, only the empty buffers and the total are checked: two loads, one
    // warning each.
    EXPECT_EQ(sound.stream.buffer, nullptr);
    EXPECT_EQ(music.stream.buffer, nullptr);
    EXPECT_EQ(CountLines(out, "WARNING: "), 2) << out;
}

TEST_F(AudioErrors, EveryCallOnAnEmptySoundOrMusicDoesNothing) {
    const Sound sound{};
    Music music{};
    const std::string out = CaptureOutput([&] {
        SetSoundVolume(sound, 0.5f);
        SetSoundPitch(sound, 0.8f);
        PlaySound(sound);
        // Twenty plays go past the pool's 16 voices, so a version that claimed voices for an empty
        // sound would also reach the reuse of busy ones; the count below must still be 0.
        for (int i = 0; i < 20; ++i) PlaySoundMulti(sound);
        EXPECT_FALSE(IsSoundPlaying(sound));
        EXPECT_EQ(GetSoundsPlaying(), 0);
        StopSound(sound);
        UnloadSound(sound);

        SetMusicVolume(music, 0.5f);
        SetMusicPitch(music, 0.8f);
        PlayMusicStream(music);
        UpdateMusicStream(music);
        EXPECT_FALSE(IsMusicStreamPlaying(music));
        // Exact equality also catches a 0/0 division on the empty stream, since NaN compares
        // unequal to 0.
        EXPECT_EQ(GetMusicTimeLength(music), 0.0f);
        EXPECT_EQ(GetMusicTimePlayed(music), 0.0f);
        PauseMusicStream(music);
        ResumeMusicStream(music);
        StopMusicStream(music);
        music.looping = false;
        UpdateMusicStream(music);
        UnloadMusicStream(music);
    });
    EXPECT_EQ(out, "") << "no-ops say nothing";
    EXPECT_EQ(Peak(Mix(4410)), 0.0f);
}

// A sound passed where music is expected (or the other way round) is refused
// rather than misread: both are AudioStreams underneath.
TEST_F(AudioErrors, ASoundIsNotMusicNorMusicASound) {
    const std::string path = dir_.File("level.wav");
    // A constant non-zero level lasting one second at 44100 Hz has no silent stretches that could
    // hide a voice started by mistake.
    WriteConstantWav(path, 44100, 0.25);
    const Sound sound = LoadSound(path.c_str());
    // Both loads must succeed first; with a null buffer the crossed calls would only repeat the
    // empty-value test.
    ASSERT_NE(sound.stream.buffer, nullptr);
    const Music music = LoadMusicStream(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg").c_str());
    ASSERT_NE(music.stream.buffer, nullptr);

    // Only the stream is copied over, so each crossed value shares a live buffer of the other kind
    // while its remaining fields stay zero.
    Music soundAsMusic{};
    soundAsMusic.stream = sound.stream;
    Sound musicAsSound{};
    musicAsSound.stream = music.stream;
    PlayMusicStream(soundAsMusic);
    UpdateMusicStream(soundAsMusic);
    PlaySound(musicAsSound);
    PlaySoundMulti(musicAsSound);
    EXPECT_FALSE(IsMusicStreamPlaying(soundAsMusic));
    EXPECT_FALSE(IsSoundPlaying(musicAsSound));
    EXPECT_EQ(GetSoundsPlaying(), 0);
    EXPECT_EQ(Peak(Mix(1000)), 0.0f);

    // Release goes through the values the loaders returned; the crossed copies merely share those
    // buffers and are not unloaded themselves.
    UnloadMusicStream(music);
    UnloadSound(sound);
}

}  // namespace
