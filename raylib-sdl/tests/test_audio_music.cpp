// test_audio_music.cpp -- music streams as a frame loop drives them: one UpdateMusicStream
// per frame, heard through the offline mix. An OGG (22050 Hz mono, so it is
// resampled) and an XM written by the test are each played to the end, looped,
// starved, stopped, paused, pitched and turned down, and their time played read;
// and each loaded while its file is still on its way.
#include <gtest/gtest.h>

#include "test_audio_support.h"

using namespace audiotest;

namespace {

constexpr int kOneSecond = 44100;
constexpr int kXmRows = 20;  // 50 ms a row: one second

struct Track {
    const char *name;
    std::string path;
    int frames;  // length at the mixer rate
};

class MusicMix : public ::testing::TestWithParam<const char *> {
protected:
    static void SetUpTestSuite() {
        InitAudioDevice();
        TestAudioOffline(true);
        scratch_ = new ScratchDir;
        WriteBytes(scratch_->File("tune.xm"), MakeXm(kXmRows));
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        SetMasterVolume(1.0f);
        LetOut();  // what the last test left on its way out
        music_ = LoadMusicStream(Path().c_str());
        ASSERT_NE(music_.stream.buffer, nullptr) << Path();
    }
    void TearDown() override { UnloadMusicStream(music_); }

    std::string Path() const {
        const std::string name = GetParam();
        return name == "ogg" ? std::string(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg")) : scratch_->File("tune.xm");
    }

    static ScratchDir *scratch_;
    Music music_{};
};

ScratchDir *MusicMix::scratch_ = nullptr;

// Mean level of the video frame `block` (735 audio frames) in a mix.
double BlockRms(const std::vector<float> &mix, int block) {
    const size_t from = static_cast<size_t>(block) * kGameFrame * 2;
    return Rms(mix, from, from + kGameFrame * 2);
}

TEST_P(MusicMix, ReportsItsLength) {
    EXPECT_NEAR(static_cast<double>(music_.frameCount), kOneSecond, 1.0);
    EXPECT_NEAR(GetMusicTimeLength(music_), 1.0f, 1e-3f);
    EXPECT_TRUE(music_.looping) << "music loops unless the program says otherwise";
    EXPECT_FALSE(IsMusicStreamPlaying(music_)) << "loading does not start it";
}

TEST_P(MusicMix, DecodesToAudibleSoundOfItsLengthAndStopsAtTheEnd) {
    music_.looping = false;
    PlayMusicStream(music_);
    const std::vector<float> mix = PlayFrames(music_, 90);  // 1.5 s
    EXPECT_NEAR(AudibleFrames(mix, 1e-3f), kOneSecond, 400);
    for (int block = 2; block < 58; ++block) {
        ASSERT_GT(BlockRms(mix, block), 0.05) << "frame " << block << " is (nearly) silent";
    }
    EXPECT_EQ(Peak(mix, 2 * (kOneSecond + 400)), 0.0f) << "nothing after the end";
    EXPECT_FALSE(IsMusicStreamPlaying(music_));
}

// A looped track repeats itself sample for sample: no gap, no cut at the seam.
TEST_P(MusicMix, LoopsSeamlesslyWhenLooping) {
    PlayMusicStream(music_);
    const std::vector<float> mix = PlayFrames(music_, 150);  // 2.5 s
    EXPECT_TRUE(IsMusicStreamPlaying(music_));
    for (int block = 2; block < 150; ++block) {
        ASSERT_GT(BlockRms(mix, block), 0.05) << "frame " << block << " is (nearly) silent";
    }
    for (size_t i = DelaySamples(); i < 2 * kOneSecond * 3 / 2; ++i) {  // after the delay's silence
        ASSERT_NEAR(mix[i + 2 * kOneSecond], mix[i], 1e-4) << "sample " << i << " of the second time round";
    }
}

TEST_P(MusicMix, PlaysOnlyWhileTheProgramUpdatesIt) {
    PlayMusicStream(music_);
    EXPECT_EQ(Peak(Mix(2000)), 0.0f) << "nothing decoded before the first update";
    const std::vector<float> fed = PlayFrames(music_, 10);
    EXPECT_GT(Rms(fed, 2 * kGameFrame, fed.size()), 0.05);
    const std::vector<float> starved = Mix(20000);
    EXPECT_EQ(Peak(starved, 2 * 8192 + DelaySamples()), 0.0f) << "what was decoded ahead runs out and the stream falls silent";
    EXPECT_TRUE(IsMusicStreamPlaying(music_)) << "a starved stream is still playing";
    const std::vector<float> again = PlayFrames(music_, 5);
    EXPECT_GT(Rms(again, 0, again.size()), 0.05) << "it carries on once the program updates it again";
}

TEST_P(MusicMix, StopRewindsAndPlayStartsOver) {
    PlayMusicStream(music_);
    const std::vector<float> first = PlayFrames(music_, 20);
    StopMusicStream(music_);
    EXPECT_FALSE(IsMusicStreamPlaying(music_));
    EXPECT_EQ(Peak(PlayFrames(music_, 5), DelaySamples()), 0.0f) << "updating a stopped stream plays nothing";
    PlayMusicStream(music_);
    EXPECT_EQ(PlayFrames(music_, 20), first);
    PlayMusicStream(music_);
    const std::vector<float> again = PlayFrames(music_, 20);  // the first delay's worth: the end of the last play
    EXPECT_TRUE(std::equal(again.begin() + DelaySamples(), again.end(), first.begin() + DelaySamples()))
        << "PlayMusicStream while playing starts over too";
}

TEST_P(MusicMix, VolumeScalesTheStream) {
    PlayMusicStream(music_);
    const std::vector<float> full = PlayFrames(music_, 20);
    for (float volume : {0.5f, 0.0f}) {
        SCOPED_TRACE(volume);
        SetMusicVolume(music_, volume);
        PlayMusicStream(music_);
        const std::vector<float> scaled = PlayFrames(music_, 20);
        ASSERT_EQ(scaled.size(), full.size());
        // The first delay's worth is the end of the last play.
        for (size_t i = DelaySamples(); i < full.size(); ++i) ASSERT_NEAR(scaled[i], volume * full[i], 1e-6) << i;
    }
}

TEST_P(MusicMix, UnloadingAPlayingStreamSilencesIt) {
    PlayMusicStream(music_);
    PlayFrames(music_, 5);
    UnloadMusicStream(music_);
    music_ = Music{};
    EXPECT_EQ(Peak(Mix(10000), DelaySamples()), 0.0f) << "silent once what was on its way out is out";
}

// The time played counts what the mixer has taken from the stream: not what
// was decoded ahead, not the silence of a starved stream. (What comes out of
// the mix is a delay behind it.)
TEST_P(MusicMix, TimePlayedCountsTheFramesMixed) {
    PlayMusicStream(music_);
    EXPECT_EQ(GetMusicTimePlayed(music_), 0.0f);
    UpdateMusicStream(music_);
    EXPECT_EQ(GetMusicTimePlayed(music_), 0.0f) << "decoding ahead plays nothing yet";
    Mix(1000);
    EXPECT_NEAR(GetMusicTimePlayed(music_), 1000.0 / kOneSecond, 1e-6);
    UpdateMusicStream(music_);
    const std::vector<float> starved = Mix(20000);
    const int heard = AudibleFrames(starved, 1e-3f);
    ASSERT_GT(heard, 0);
    ASSERT_LT(heard, 20000) << "the stream should have run dry";
    EXPECT_NEAR(GetMusicTimePlayed(music_), (1000.0 + heard - TestAudioDelayFrames()) / kOneSecond, 2.0 / kOneSecond)
        << "time stands still once the stream runs dry";
}

// A looping stream reports its place in the track: back to 0 at each new round.
TEST_P(MusicMix, TimePlayedWrapsWhenTheTrackLoops) {
    struct Step {
        int gameFrames;  // played since the previous step
        double seconds;  // expected afterwards (735 frames of 1/60 s each)
    };
    const Step steps[] = {{30, 0.5}, {15, 0.75}, {30, 0.25}, {75, 0.5}};
    PlayMusicStream(music_);
    int total = 0;
    for (const Step &step : steps) {
        total += step.gameFrames;
        SCOPED_TRACE(testing::Message() << "after " << total << " frames");
        PlayFrames(music_, step.gameFrames);
        EXPECT_NEAR(GetMusicTimePlayed(music_), step.seconds, 2e-4);
    }
    EXPECT_TRUE(IsMusicStreamPlaying(music_));
}

// Paused, the stream is silent and its time stands still, even while the frame
// loop keeps updating it; resumed, it carries on sample for sample from where it
// was. What was on its way out when the pause came is heard at the pause's start.
TEST_P(MusicMix, PauseHoldsThePlaceAndResumeCarriesOn) {
    PlayMusicStream(music_);
    const std::vector<float> straight = PlayFrames(music_, 40);
    StopMusicStream(music_);
    LetOut();
    PlayMusicStream(music_);
    std::vector<float> joined = PlayFrames(music_, 20);
    const float at = GetMusicTimePlayed(music_);
    EXPECT_NEAR(at, 20.0 * kGameFrame / kOneSecond, 1e-6);

    PauseMusicStream(music_);
    EXPECT_FALSE(IsMusicStreamPlaying(music_));
    const std::vector<float> paused = PlayFrames(music_, 30);
    EXPECT_EQ(Peak(paused, DelaySamples()), 0.0f) << "a paused stream is silent";
    EXPECT_EQ(GetMusicTimePlayed(music_), at) << "and its time stands still";

    ResumeMusicStream(music_);
    EXPECT_TRUE(IsMusicStreamPlaying(music_));
    const std::vector<float> rest = PlayFrames(music_, 20);
    joined.insert(joined.end(), paused.begin(), paused.begin() + DelaySamples());
    joined.insert(joined.end(), rest.begin() + DelaySamples(), rest.end());
    ASSERT_EQ(joined.size(), straight.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        ASSERT_EQ(joined[i], straight[i]) << "sample " << i << ": the pause left a seam";
    }
    EXPECT_NEAR(GetMusicTimePlayed(music_), 40.0 * kGameFrame / kOneSecond, 1e-6);
}

TEST_P(MusicMix, ResumeDoesNotStartAStreamThatIsNotPlaying) {
    PauseMusicStream(music_);
    ResumeMusicStream(music_);
    EXPECT_FALSE(IsMusicStreamPlaying(music_)) << "never played";
    EXPECT_EQ(Peak(PlayFrames(music_, 5)), 0.0f);

    PlayMusicStream(music_);
    PlayFrames(music_, 5);
    PauseMusicStream(music_);
    StopMusicStream(music_);
    ResumeMusicStream(music_);
    EXPECT_FALSE(IsMusicStreamPlaying(music_)) << "stopped while paused";
    EXPECT_EQ(Peak(PlayFrames(music_, 5), DelaySamples()), 0.0f);
    EXPECT_EQ(GetMusicTimePlayed(music_), 0.0f);
}

// Pitch plays the track faster or slower: at 2 every second source frame comes
// out (an octave up, twice as fast), at 0.5 each comes out with a frame between
// it and the next. The time played follows the track, not the clock.
TEST_P(MusicMix, PitchScalesTheRateTheTrackIsPlayedAt) {
    PlayMusicStream(music_);
    const std::vector<float> plain = PlayFrames(music_, 40);
    struct Case {
        float pitch;
        int outStep, plainStep;  // mixed frame i * outStep is plain frame i * plainStep
    };
    for (const Case c : {Case{2.0f, 1, 2}, Case{0.5f, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        SetMusicPitch(music_, c.pitch);
        PlayMusicStream(music_);
        const std::vector<float> pitched = PlayFrames(music_, 20);
        EXPECT_NEAR(GetMusicTimePlayed(music_), c.pitch * 20.0 * kGameFrame / kOneSecond, 1e-5);
        // Both come out a delay late; before it, `pitched` holds the end of the last play.
        const size_t frames = pitched.size() / 2;
        const size_t late = DelaySamples();
        for (size_t i = 0; late / 2 + i * c.outStep < frames && late / 2 + i * c.plainStep < plain.size() / 2; ++i) {
            const size_t out = late + 2 * i * c.outStep;
            const size_t in = late + 2 * i * c.plainStep;
            ASSERT_EQ(pitched[out], plain[in]) << "frame " << i * c.outStep;
            ASSERT_EQ(pitched[out + 1], plain[in + 1]) << "frame " << i * c.outStep;
        }
        if (std::string(GetParam()) == "ogg") {  // the tone itself: its 440 Hz moves by the pitch
            EXPECT_NEAR(ZeroCrossingsPerSecond(pitched, static_cast<int>(frames)), 2 * 440.0 * c.pitch, 10.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OggAndXm, MusicMix, ::testing::Values("ogg", "xm"),
                         [](const auto &info) { return std::string(info.param); });

// A file on its way (the browser build downloads its music while the game
// runs): the stream is silent meanwhile and nothing waits for the file; once
// it is in, a stream played and not stopped meanwhile starts from its
// beginning with the volume and looping set meanwhile, exactly as one whose
// file was there all along.
TEST_P(MusicMix, AStreamWhoseFileIsOnItsWayStartsOnceItIsIn) {
    const struct {
        const char *what;
        bool play, stop;
        float volume;
        bool looping;
    } cases[] = {
        {"played", true, false, 1.0f, true},
        {"played at half volume, not looping", true, false, 0.5f, false},
        {"played, then stopped", true, true, 1.0f, true},
        {"never played", false, false, 1.0f, true},
    };
    const std::string bytes = testkit::ReadFile(Path());
    const std::string late = scratch_->File(std::string("late.") + GetParam());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        music_.looping = c.looping;
        SetMusicVolume(music_, c.volume);
        StopMusicStream(music_);
        if (c.play && !c.stop) PlayMusicStream(music_);
        const std::vector<float> expected = PlayFrames(music_, 75);
        StopMusicStream(music_);
        LetOut();

        std::remove(late.c_str());
        TestFileArrival(late.c_str(), 1);
        EXPECT_TRUE(FileExists(late.c_str())) << "a file on its way counts as there";
        Music music = LoadMusicStream(late.c_str());
        ASSERT_NE(music.stream.buffer, nullptr);
        music.looping = c.looping;
        SetMusicVolume(music, c.volume);
        if (c.play) PlayMusicStream(music);
        if (c.stop) StopMusicStream(music);
        EXPECT_EQ(Peak(PlayFrames(music, 30)), 0.0f) << "silent while the file is on its way";
        testkit::WriteFile(late, bytes);
        TestFileArrival(late.c_str(), 0);
        EXPECT_EQ(PlayFrames(music, 75), expected);
        UnloadMusicStream(music);
        LetOut();
    }
}

// A stream unloaded while its file is on its way, and one whose download
// failed: silent, one warning naming the file, and a failed file is missing.
TEST_P(MusicMix, AStreamWhoseFileIsLostOrUnloadedStaysSilent) {
    const std::string late = scratch_->File(std::string("lost.") + GetParam());
    std::remove(late.c_str());
    TestFileArrival(late.c_str(), 1);
    Music unloaded = LoadMusicStream(late.c_str());
    PlayMusicStream(unloaded);
    UnloadMusicStream(unloaded);
    Music music = LoadMusicStream(late.c_str());
    PlayMusicStream(music);
    EXPECT_EQ(Peak(PlayFrames(music, 10)), 0.0f);

    testkit::WriteFile(late, testkit::ReadFile(Path()));
    TestFileArrival(late.c_str(), 2);
    EXPECT_FALSE(FileExists(late.c_str())) << "a file whose download failed counts as missing";
    std::vector<float> heard;
    const std::string out = CaptureOutput([&] { heard = PlayFrames(music, 30); });
    EXPECT_EQ(Peak(heard), 0.0f);
    EXPECT_FALSE(IsMusicStreamPlaying(music));
    EXPECT_EQ(CountLines(out, "WARNING: "), 1) << out;
    EXPECT_NE(out.find(late), std::string::npos) << "the warning names the file: " << out;
    UnloadMusicStream(music);
    EXPECT_EQ(LoadMusicStream(late.c_str()).stream.buffer, nullptr) << "loaded again, it is missing";
    TestFileArrival(late.c_str(), 0);
}

// An XM whose samples are stored as Ogg Vorbis streams (tools/gen_oxm.py): libxmp
// decodes them with a Vorbis decoder of its own, which must stay its own
// however the program is linked. Row 0 sounds a 440 Hz tone kept as a 16-bit
// sample, row 8 (0.96 s) a 660 Hz one kept as an 8-bit sample, each 0.6 s at
// half scale.
TEST(MusicWithOggSamples, PlaysEachSampleAtItsPitchAndLevel) {
    InitAudioDevice();
    TestAudioOffline(true);
    SetMasterVolume(1.0f);
    Music music = LoadMusicStream(testkit::SourcePath("raylib-sdl/tests/fixtures/ogg_samples.xm").c_str());
    ASSERT_NE(music.stream.buffer, nullptr);
    EXPECT_NEAR(GetMusicTimeLength(music), 1.92f, 0.03f);
    music.looping = false;
    PlayMusicStream(music);
    const std::vector<float> mix = PlayFrames(music, 120);  // 2 s
    UnloadMusicStream(music);

    ExpectOggSampleNotes(mix);
}

}  // namespace
