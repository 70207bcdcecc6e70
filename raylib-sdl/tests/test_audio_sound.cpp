// test_audio_sound.cpp -- sounds as the mixer plays them: volume, pitch, the own
// voice, the 16-voice pool and unloading, checked on samples of the offline mix.
#include <gtest/gtest.h>

#include "test_audio_support.h"

using namespace audiotest;

namespace {

constexpr double kToneHz = 441.0;  // exactly 100 frames a cycle at 44100 Hz
constexpr double kToneAmplitude = 0.8;

double Tone(int i) { return kToneAmplitude * std::sin(2 * M_PI * kToneHz * i / 44100.0); }

class SoundMix : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitAudioDevice();
        TestAudioOffline(true);
    }
    void SetUp() override {
        SetMasterVolume(1.0f);
        StopSoundMulti();
    }
    void TearDown() override {
        for (const Sound &sound : loaded_) UnloadSound(sound);
    }

    Sound LoadTone(int frames) {
        const std::string path = dir_.File("tone" + std::to_string(loaded_.size()) + ".wav");
        WriteSineWav(path, frames, kToneHz, kToneAmplitude);
        return Keep(LoadSound(path.c_str()));
    }
    Sound LoadConstant(int frames, double value) {
        const std::string path = dir_.File("dc" + std::to_string(loaded_.size()) + ".wav");
        WriteConstantWav(path, frames, value);
        return Keep(LoadSound(path.c_str()));
    }
    Sound Keep(Sound sound) {
        EXPECT_NE(sound.stream.buffer, nullptr);
        loaded_.push_back(sound);
        return sound;
    }

    ScratchDir dir_;
    std::vector<Sound> loaded_;
};

TEST_F(SoundMix, RunsWithoutAWindowAtTheMixerRate) {
    EXPECT_TRUE(IsAudioDeviceReady());
    EXPECT_EQ(TestAudioSampleRate(), 44100);
    const Sound tone = LoadTone(1000);
    EXPECT_EQ(tone.frameCount, 1000u);
    EXPECT_EQ(tone.stream.sampleRate, 44100u);
    EXPECT_EQ(tone.stream.channels, 2u);
}

TEST_F(SoundMix, VolumeScalesTheSamplesExactly) {
    const Sound tone = LoadTone(4410);
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        SetSoundVolume(tone, volume);
        PlaySound(tone);
        const std::vector<float> mix = Mix(4410);
        for (int i = 0; i < 4410; ++i) {
            ASSERT_NEAR(mix[2 * i], volume * AsMixed(Tone(i)), 1e-6) << "frame " << i;
            ASSERT_EQ(mix[2 * i + 1], mix[2 * i]) << "a mono file plays on both sides";
        }
        EXPECT_NEAR(Peak(mix), volume * kToneAmplitude, 1e-3);
    }
}

TEST_F(SoundMix, PitchStretchesTheSoundAndLowersItsTone) {
    const int frames = 22050;
    const Sound tone = LoadTone(frames);
    for (float pitch : {1.0f, 0.8f, 1.25f}) {
        SCOPED_TRACE(pitch);
        SetSoundPitch(tone, pitch);
        PlaySound(tone);
        const std::vector<float> mix = Mix(40000);
        const int heard = AudibleFrames(mix);
        EXPECT_NEAR(heard, frames / pitch, 2.0);
        EXPECT_NEAR(ZeroCrossingsPerSecond(mix, heard), 2 * kToneHz * pitch, 2 * kToneHz * pitch * 0.01);
        EXPECT_FALSE(IsSoundPlaying(tone));
    }
}

TEST_F(SoundMix, PlaySoundTwiceRestartsItsOneVoice) {
    const int frames = 8000;
    const Sound tone = LoadTone(frames);
    PlaySound(tone);
    const std::vector<float> first = Mix(3000);
    EXPECT_TRUE(IsSoundPlaying(tone));
    PlaySound(tone);
    const std::vector<float> again = Mix(3000);
    EXPECT_EQ(again, first) << "the second play starts over instead of adding a voice";
    const std::vector<float> rest = Mix(10000);
    EXPECT_EQ(AudibleFrames(rest), frames - 3000);
    EXPECT_FALSE(IsSoundPlaying(tone));
    EXPECT_EQ(GetSoundsPlaying(), 0);
}

TEST_F(SoundMix, StopSoundSilencesItsVoice) {
    const Sound tone = LoadTone(8000);
    PlaySound(tone);
    Mix(100);
    StopSound(tone);
    EXPECT_FALSE(IsSoundPlaying(tone));
    EXPECT_EQ(Peak(Mix(1000)), 0.0f);
}

TEST_F(SoundMix, PoolVoicesOverlapUpToSixteen) {
    const Sound level = LoadConstant(44100, 0.05);
    for (int i = 1; i <= 16; ++i) {
        PlaySoundMulti(level);
        EXPECT_EQ(GetSoundsPlaying(), i);
    }
    EXPECT_FALSE(IsSoundPlaying(level)) << "IsSoundPlaying asks the sound's own voice only";
    const std::vector<float> mix = Mix(10);
    for (float sample : mix) ASSERT_NEAR(sample, 16 * AsMixed(0.05), 1e-5);
}

// Voice 0 frees up and is reused, so it is the newest; the 17th play must then
// take voice 1 (the oldest), which plays the loud sound.
TEST_F(SoundMix, SeventeenthPlayTakesTheVoiceStartedLongestAgo) {
    const Sound blip = LoadConstant(100, 0.01);
    const Sound loud = LoadConstant(44100, 0.2);
    const Sound quiet = LoadConstant(44100, 0.01);
    const Sound middle = LoadConstant(44100, 0.05);
    const Sound newcomer = LoadConstant(44100, 0.02);
    PlaySoundMulti(blip);
    PlaySoundMulti(loud);
    for (int i = 0; i < 14; ++i) PlaySoundMulti(quiet);
    Mix(200);
    EXPECT_EQ(GetSoundsPlaying(), 15);
    PlaySoundMulti(middle);
    EXPECT_EQ(GetSoundsPlaying(), 16);
    EXPECT_NEAR(Mix(1)[0], AsMixed(0.2) + 14 * AsMixed(0.01) + AsMixed(0.05), 1e-5);
    PlaySoundMulti(newcomer);
    EXPECT_EQ(GetSoundsPlaying(), 16);
    EXPECT_NEAR(Mix(1)[0], AsMixed(0.02) + 14 * AsMixed(0.01) + AsMixed(0.05), 1e-5);
}

TEST_F(SoundMix, PoolPlaysWithTheSoundsVolumeAndPitchAtThatMoment) {
    const Sound level = LoadConstant(1000, 0.4);
    SetSoundVolume(level, 0.5f);
    SetSoundPitch(level, 0.5f);
    PlaySoundMulti(level);
    SetSoundVolume(level, 1.0f);
    SetSoundPitch(level, 1.0f);
    const std::vector<float> mix = Mix(3000);
    EXPECT_NEAR(mix[0], 0.5f * AsMixed(0.4), 1e-6);
    EXPECT_NEAR(AudibleFrames(mix), 2000, 2);
}

TEST_F(SoundMix, GetSoundsPlayingCountsBusyPoolVoicesAsTheyEnd) {
    PlaySoundMulti(LoadConstant(100, 0.1));
    PlaySoundMulti(LoadConstant(200, 0.1));
    PlaySoundMulti(LoadConstant(300, 0.1));
    const struct {
        int mixFrames;
        int busy;
    } steps[] = {{50, 3}, {100, 2}, {100, 1}, {100, 0}};
    for (const auto &step : steps) {
        Mix(step.mixFrames);
        EXPECT_EQ(GetSoundsPlaying(), step.busy);
    }
}

TEST_F(SoundMix, StopSoundMultiSilencesThePoolButNotOwnVoices) {
    const Sound tone = LoadTone(4410);
    const Sound level = LoadConstant(44100, 0.1);
    PlaySound(tone);
    for (int i = 0; i < 5; ++i) PlaySoundMulti(level);
    EXPECT_EQ(GetSoundsPlaying(), 5);
    StopSoundMulti();
    EXPECT_EQ(GetSoundsPlaying(), 0);
    EXPECT_TRUE(IsSoundPlaying(tone));
    const std::vector<float> mix = Mix(4410);
    for (int i = 0; i < 4410; ++i) ASSERT_NEAR(mix[2 * i], AsMixed(Tone(i)), 1e-6);
}

TEST_F(SoundMix, UnloadingASoundStopsEveryVoicePlayingIt) {
    const Sound level = LoadConstant(44100, 0.1);
    const std::string path = dir_.File("doomed.wav");
    WriteConstantWav(path, 44100, 0.3);
    const Sound doomed = LoadSound(path.c_str());
    PlaySound(doomed);
    for (int i = 0; i < 3; ++i) PlaySoundMulti(doomed);
    PlaySoundMulti(level);
    Mix(100);
    UnloadSound(doomed);
    EXPECT_EQ(GetSoundsPlaying(), 1);
    const std::vector<float> mix = Mix(100);
    for (float sample : mix) ASSERT_NEAR(sample, AsMixed(0.1), 1e-6);
}

TEST_F(SoundMix, MasterVolumeScalesTheWholeMix) {
    const Sound level = LoadConstant(1000, 0.4);
    SetMasterVolume(0.5f);
    PlaySound(level);
    EXPECT_NEAR(Mix(10)[0], 0.5f * AsMixed(0.4), 1e-6);
}

TEST_F(SoundMix, TheSumIsClippedToFullScale) {
    const Sound level = LoadConstant(1000, 0.5);
    for (int i = 0; i < 4; ++i) PlaySoundMulti(level);
    EXPECT_EQ(Mix(10)[0], 1.0f);
}

TEST_F(SoundMix, OggSoundDecodesToItsToneAtTheMixerRate) {
    const Sound tone = Keep(LoadSound(FIXTURES_DIR "/audio_tone.ogg"));
    EXPECT_NEAR(tone.frameCount, 44100.0, 64.0) << "1 s of 22050 Hz mono, converted to 44100 Hz";
    PlaySound(tone);
    const std::vector<float> mix = Mix(50000);
    const int heard = AudibleFrames(mix, 0.01f);
    EXPECT_NEAR(heard, 44100, 300);
    EXPECT_NEAR(Peak(mix), 0.5f, 0.05f);
    EXPECT_NEAR(ZeroCrossingsPerSecond(mix, heard), 880.0, 10.0);
}

}  // namespace
