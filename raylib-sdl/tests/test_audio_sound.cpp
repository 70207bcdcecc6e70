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
    // A mix with nothing playing lets the limiter rest, so no test starts
    // with the gain another one left turned down.
    void SetUp() override {
        SetMasterVolume(1.0f);
        StopSoundMulti();
        Mix(1);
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

// Four doomed voices of 0.2 and one of 0.1 stay under the limiter's threshold,
// so what is left after the unload is heard at exactly its own level.
TEST_F(SoundMix, UnloadingASoundStopsEveryVoicePlayingIt) {
    const Sound level = LoadConstant(44100, 0.1);
    const std::string path = dir_.File("doomed.wav");
    WriteConstantWav(path, 44100, 0.2);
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

// Four voices of 0.5 sum to 2.0: the limiter turns the gain down to what the
// loudest frame needs, so the sum comes out at the threshold, not cut flat at 1.
TEST_F(SoundMix, TheSumIsClippedToFullScale) {
    const float threshold = TestAudioLimiterThreshold();
    EXPECT_GT(threshold, 0.95f);
    EXPECT_LT(threshold, 1.0f);
    const Sound level = LoadConstant(1000, 0.5);
    for (int i = 0; i < 4; ++i) PlaySoundMulti(level);
    const std::vector<float> mix = Mix(2000);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NEAR(mix[i], threshold, 1e-6) << "sample " << i << " while the four play";
    }
    EXPECT_EQ(AudibleFrames(mix), 1000);
}

// A burst of four voices of 0.5 over a quiet probe of 0.1 that plays on. The
// mix divided by what it sums to reads the limiter's gain frame by frame.
std::vector<double> GainThroughABurst(Sound burst, int burstFrames, Sound probe, int frames) {
    PlaySound(probe);
    for (int i = 0; i < 4; ++i) PlaySoundMulti(burst);
    const std::vector<float> mix = Mix(frames);
    std::vector<double> gain(frames);
    for (int i = 0; i < frames; ++i) {
        const double sum = (i < burstFrames ? 4 * AsMixed(0.5) : 0.0) + AsMixed(0.1);
        gain[i] = mix[2 * i] / sum;
    }
    return gain;
}

TEST_F(SoundMix, LimiterGainRecoversSmoothlyAndReturnsToExactlyOne) {
    const int burstFrames = 2205;  // 50 ms
    const int frames = 44100;
    const Sound burst = LoadConstant(burstFrames, 0.5);
    const Sound probe = LoadConstant(frames + 1000, 0.1);
    const std::vector<double> gain = GainThroughABurst(burst, burstFrames, probe, frames);
    const double loud = TestAudioLimiterThreshold() / (4 * AsMixed(0.5) + AsMixed(0.1));
    EXPECT_NEAR(gain[0], loud, 1e-5) << "the gain drops in the first loud frame, not later";
    EXPECT_NEAR(gain[burstFrames - 1], loud, 1e-5) << "and holds while the burst lasts";
    int back = -1;
    for (int i = burstFrames; i < frames; ++i) {
        ASSERT_GE(gain[i], gain[i - 1] - 1e-6) << "frame " << i << ": the gain fell with nothing loud";
        ASSERT_LT(gain[i] - gain[i - 1], 2e-3) << "frame " << i << ": the gain rose by a step";
        if (back < 0 && gain[i] == 1.0) back = i;
    }
    ASSERT_GT(back, 0) << "the gain never came back to 1";
    const double recoveryMs = (back - burstFrames) * 1000.0 / 44100;
    EXPECT_GT(recoveryMs, 10.0) << "recovery this quick is a step";
    EXPECT_LT(recoveryMs, 150.0) << "recovery this slow is heard as a dip";
    const std::vector<float> quiet = Mix(100);
    for (float sample : quiet) ASSERT_EQ(sample, AsMixed(0.1)) << "quiet after loud comes out untouched";
}

// Sixteen tones of different pitches: peaks far past full scale, yet no
// sample beyond the threshold, and the loudest frames reach it.
TEST_F(SoundMix, ManyVoicesNeverGoBeyondTheThreshold) {
    const Sound tone = LoadTone(44100);
    for (int v = 0; v < 16; ++v) {
        SetSoundPitch(tone, 0.5f + 0.07f * static_cast<float>(v));
        PlaySoundMulti(tone);
    }
    const std::vector<float> mix = Mix(22050);
    const float threshold = TestAudioLimiterThreshold();
    EXPECT_LE(Peak(mix), threshold + 1e-6f);
    EXPECT_GT(Peak(mix), threshold - 1e-3f);
}

// One gain for both channels: a loud left side turns the quiet right side
// down by the same factor, so the picture between the speakers stays put.
TEST_F(SoundMix, OneGainForBothChannels) {
    Bytes wav;
    const int frames = 1000;
    wav.Text("RIFF", 4), wav.U32(36 + frames * 4), wav.Text("WAVE", 4);
    wav.Text("fmt ", 4), wav.U32(16), wav.U16(1), wav.U16(2), wav.U32(44100), wav.U32(44100 * 4);
    wav.U16(4), wav.U16(16), wav.Text("data", 4), wav.U32(frames * 4);
    const unsigned left = 16384, right = 3277;  // 0.5 and 0.1
    for (int i = 0; i < frames; ++i) wav.U16(left), wav.U16(right);
    const std::string path = dir_.File("leftheavy.wav");
    WriteBytes(path, wav.data);
    const Sound sound = Keep(LoadSound(path.c_str()));
    for (int i = 0; i < 4; ++i) PlaySoundMulti(sound);
    const std::vector<float> mix = Mix(10);
    const double gain = mix[0] / (4 * (left / 32768.0));
    EXPECT_NEAR(mix[0], TestAudioLimiterThreshold(), 1e-6);
    EXPECT_NEAR(mix[1], 4 * (right / 32768.0) * gain, 1e-6);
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
