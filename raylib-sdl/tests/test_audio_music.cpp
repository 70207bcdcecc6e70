// test_audio_music.cpp -- music streams as a frame loop drives them: one UpdateMusicStream
// per frame, heard through the offline mix. An OGG (22050 Hz mono, so it is
// resampled) and an XM written by the test are each played to the end, looped,
// starved, stopped and turned down.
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
        music_ = LoadMusicStream(Path().c_str());
        ASSERT_NE(music_.stream.buffer, nullptr) << Path();
    }
    void TearDown() override { UnloadMusicStream(music_); }

    std::string Path() const {
        const std::string name = GetParam();
        return name == "ogg" ? std::string(FIXTURES_DIR "/audio_tone.ogg") : scratch_->File("tune.xm");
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
    for (int i = 0; i < 2 * kOneSecond * 3 / 2; ++i) {
        ASSERT_NEAR(mix[i + 2 * kOneSecond], mix[i], 1e-4) << "sample " << i << " of the second time round";
    }
}

TEST_P(MusicMix, PlaysOnlyWhileTheProgramUpdatesIt) {
    PlayMusicStream(music_);
    EXPECT_EQ(Peak(Mix(2000)), 0.0f) << "nothing decoded before the first update";
    const std::vector<float> fed = PlayFrames(music_, 10);
    EXPECT_GT(Rms(fed, 2 * kGameFrame, fed.size()), 0.05);
    const std::vector<float> starved = Mix(20000);
    EXPECT_EQ(Peak(starved, 2 * 8192), 0.0f) << "what was decoded ahead runs out and the stream falls silent";
    EXPECT_TRUE(IsMusicStreamPlaying(music_)) << "a starved stream is still playing";
    const std::vector<float> again = PlayFrames(music_, 5);
    EXPECT_GT(Rms(again, 0, again.size()), 0.05) << "it carries on once the program updates it again";
}

TEST_P(MusicMix, StopRewindsAndPlayStartsOver) {
    PlayMusicStream(music_);
    const std::vector<float> first = PlayFrames(music_, 20);
    StopMusicStream(music_);
    EXPECT_FALSE(IsMusicStreamPlaying(music_));
    EXPECT_EQ(Peak(PlayFrames(music_, 5)), 0.0f) << "updating a stopped stream plays nothing";
    PlayMusicStream(music_);
    EXPECT_EQ(PlayFrames(music_, 20), first);
    PlayMusicStream(music_);
    EXPECT_EQ(PlayFrames(music_, 20), first) << "PlayMusicStream while playing starts over too";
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
        for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(scaled[i], volume * full[i], 1e-6) << i;
    }
}

TEST_P(MusicMix, UnloadingAPlayingStreamSilencesIt) {
    PlayMusicStream(music_);
    PlayFrames(music_, 5);
    UnloadMusicStream(music_);
    music_ = Music{};
    EXPECT_EQ(Peak(Mix(10000)), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(OggAndXm, MusicMix, ::testing::Values("ogg", "xm"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
