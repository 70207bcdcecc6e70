// test_audio_sound.cpp -- sounds as the mixer plays them: volume, pitch, the own
// voice, the 16-voice pool and unloading, checked on samples of the offline mix.
#include <gtest/gtest.h>

#include <functional>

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
    // Letting the last test's sound out lets the limiter rest, so no test
    // starts with the gain another one left turned down.
    void SetUp() override {
        SetMasterVolume(1.0f);
        StopSoundMulti();
        LetOut();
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
        const int late = TestAudioDelayFrames();
        const std::vector<float> mix = Mix(late + 4410);
        EXPECT_EQ(Peak(mix, 0, 2 * late), 0.0f) << "the mix comes out a delay late";
        for (int i = 0; i < 4410; ++i) {
            ASSERT_NEAR(mix[2 * (late + i)], volume * AsMixed(Tone(i)), 1e-6) << "frame " << i;
            ASSERT_EQ(mix[2 * (late + i) + 1], mix[2 * (late + i)]) << "a mono file plays on both sides";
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
        const std::vector<float> mix = Heard(40000);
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
    const std::vector<float> first = Heard(3000);
    EXPECT_TRUE(IsSoundPlaying(tone));
    PlaySound(tone);
    const std::vector<float> again = Heard(3000);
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
    EXPECT_EQ(Peak(Mix(1000), DelaySamples()), 0.0f) << "silent once what was on its way out is out";
}

TEST_F(SoundMix, PoolVoicesOverlapUpToSixteen) {
    const Sound level = LoadConstant(44100, 0.05);
    for (int i = 1; i <= 16; ++i) {
        PlaySoundMulti(level);
        EXPECT_EQ(GetSoundsPlaying(), i);
    }
    EXPECT_FALSE(IsSoundPlaying(level)) << "IsSoundPlaying asks the sound's own voice only";
    const std::vector<float> mix = Heard(10);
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
    EXPECT_NEAR(Heard(1)[0], AsMixed(0.2) + 14 * AsMixed(0.01) + AsMixed(0.05), 1e-5);
    PlaySoundMulti(newcomer);
    EXPECT_EQ(GetSoundsPlaying(), 16);
    EXPECT_NEAR(Heard(1)[0], AsMixed(0.02) + 14 * AsMixed(0.01) + AsMixed(0.05), 1e-5);
}

TEST_F(SoundMix, PoolPlaysWithTheSoundsVolumeAndPitchAtThatMoment) {
    const Sound level = LoadConstant(1000, 0.4);
    SetSoundVolume(level, 0.5f);
    SetSoundPitch(level, 0.5f);
    PlaySoundMulti(level);
    SetSoundVolume(level, 1.0f);
    SetSoundPitch(level, 1.0f);
    const std::vector<float> mix = Heard(3000);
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
    const std::vector<float> mix = Heard(4410);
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
    const std::vector<float> mix = Heard(100);
    for (float sample : mix) ASSERT_NEAR(sample, AsMixed(0.1), 1e-6);
}

TEST_F(SoundMix, MasterVolumeScalesTheWholeMix) {
    const Sound level = LoadConstant(1000, 0.4);
    SetMasterVolume(0.5f);
    PlaySound(level);
    EXPECT_NEAR(Heard(10)[0], 0.5f * AsMixed(0.4), 1e-6);
}

// Four voices of 0.5 sum to 2.0: the limiter turns the gain down to what the
// loudest frame needs, so the sum comes out at the threshold, not cut flat at 1.
TEST_F(SoundMix, TheSumIsClippedToFullScale) {
    const float threshold = TestAudioLimiterThreshold();
    EXPECT_GT(threshold, 0.95f);
    EXPECT_LT(threshold, 1.0f);
    const Sound level = LoadConstant(1000, 0.5);
    for (int i = 0; i < 4; ++i) PlaySoundMulti(level);
    const std::vector<float> mix = Heard(2000);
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
    const std::vector<float> mix = Heard(frames);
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

// Loud mixes of shaped signals, as games make them. Each plays twice from
// rest: at master volume 1/16, where the sum stays under the threshold and
// comes out untouched, then at 1, where the limiter works. Scaling by a power
// of two is exact, so 16 times the quiet run is the loud run before the
// limiter, and the loud run divided by it is the gain, frame by frame.
struct LoudMix {
    const char *name;
    std::function<double(int)> voice;  // one voice's samples
    int frames;                        // of the voice, and mixed per run
    int voices;                        // played at once
    bool spreadPitches;                // voice v at pitch 0.5 + 0.07 v, else all at 1
};

double RisingBurst(int i) { return std::min(1.0, i / 4410.0) * 0.5 * std::sin(2 * M_PI * 441.0 * i / 44100.0); }
double LowTone(int i) { return 0.45 * std::sin(2 * M_PI * 55.0 * i / 44100.0); }

const LoudMix kLoudMixes[] = {
    {"a tone burst rising past the threshold", RisingBurst, 8820, 4, false},  // 4 x 0 -> 0.5 over 0.1 s
    {"a sustained loud low tone", LowTone, 22050, 4, false},                  // 4 x 0.45, 0.5 s
    {"many voices", Tone, 22050, 16, true},                                   // 16 x 0.8, far past full scale
};

// A gain that moves further than this between neighbouring frames is a step
// the ear hears as a click; reacting without looking ahead, the gain moves
// about 0.1 a frame on the crest of a loud 441 Hz tone.
constexpr double kMostGainChangePerFrame = 0.02;

// Runs of three or more neighbouring samples of one channel at exactly the
// threshold where what went in was not flat: flat tops the limiter made,
// clipping in all but name. (A crest that is flat in the file, the same 16-bit
// value three times over, rightly comes out flat.)
int FlatTopsMade(const std::vector<float> &mix, const std::vector<float> &dry, float threshold) {
    int tops = 0;
    for (size_t i = 4; i < mix.size(); ++i) {
        const bool atThreshold = std::fabs(mix[i]) == threshold && mix[i - 2] == mix[i] && mix[i - 4] == mix[i];
        if (atThreshold && (dry[i - 2] != dry[i] || dry[i - 4] != dry[i])) ++tops;
    }
    return tops;
}

TEST_F(SoundMix, LoudShapedMixesAreTurnedDownSmoothlyAndAheadOfTheirPeaks) {
    const float threshold = TestAudioLimiterThreshold();
    for (const LoudMix &c : kLoudMixes) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.File("loud" + std::to_string(loaded_.size()) + ".wav");
        WriteWav(path, c.frames, 44100, 1, c.voice);
        const Sound sound = Keep(LoadSound(path.c_str()));
        auto play = [&](float master) {
            SetMasterVolume(master);
            for (int v = 0; v < c.voices; ++v) {
                SetSoundPitch(sound, c.spreadPitches ? 0.5f + 0.07f * static_cast<float>(v) : 1.0f);
                PlaySoundMulti(sound);
            }
            const std::vector<float> mix = Mix(c.frames);
            StopSoundMulti();
            Mix(TestAudioDelayFrames() + 1);  // let the limiter come to rest
            return mix;
        };
        const std::vector<float> quiet = play(1.0f / 16);
        const std::vector<float> loud = play(1.0f);
        ASSERT_GT(16 * Peak(quiet), 1.5f) << "loud enough to need the limiter";

        EXPECT_LE(Peak(loud), threshold);
        EXPECT_GT(Peak(loud), threshold - 1e-3f) << "the loudest frames are turned down to the threshold, no further";
        EXPECT_EQ(FlatTopsMade(loud, quiet, threshold), 0);
        double lowest = 1.0, previous = 1.0;
        int previousAt = -1;
        for (int i = 0; i < c.frames; ++i) {
            const double dry = 16.0 * quiet[2 * i];
            if (std::fabs(dry) < 0.05) continue;  // too near zero to read a gain off
            const double gain = loud[2 * i] / dry;
            ASSERT_LE(gain, 1.0 + 1e-6) << "frame " << i;
            ASSERT_NEAR(loud[2 * i + 1], gain * 16.0 * quiet[2 * i + 1], 1e-6) << "frame " << i << ": one gain";
            if (previousAt >= 0) {
                ASSERT_LE(std::fabs(gain - previous), kMostGainChangePerFrame * (i - previousAt) + 1e-5)
                    << "frame " << i << ": the gain stepped from " << previous << " to " << gain;
            }
            previous = gain, previousAt = i;
            lowest = std::min(lowest, gain);
        }
        EXPECT_LT(lowest, 0.7) << "the limiter did turn the mix down";
    }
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
    const std::vector<float> mix = Heard(10);
    const double gain = mix[0] / (4 * (left / 32768.0));
    EXPECT_NEAR(mix[0], TestAudioLimiterThreshold(), 1e-6);
    EXPECT_NEAR(mix[1], 4 * (right / 32768.0) * gain, 1e-6);
}

TEST_F(SoundMix, OggSoundDecodesToItsToneAtTheMixerRate) {
    const Sound tone = Keep(LoadSound(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg").c_str()));
    EXPECT_NEAR(tone.frameCount, 44100.0, 64.0) << "1 s of 22050 Hz mono, converted to 44100 Hz";
    PlaySound(tone);
    const std::vector<float> mix = Heard(50000);
    const int heard = AudibleFrames(mix, 0.01f);
    EXPECT_NEAR(heard, 44100, 300);
    EXPECT_NEAR(Peak(mix), 0.5f, 0.05f);
    EXPECT_NEAR(ZeroCrossingsPerSecond(mix, heard), 880.0, 10.0);
}

}  // namespace
