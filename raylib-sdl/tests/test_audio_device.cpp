// test_audio_device.cpp -- the real device path: SDL's audio thread runs the mixer.
//
// SDL's "disk" driver plays into a file instead of a sound card, at real speed
// and from its own thread, just as a sound card's callback would. So what the
// player would hear can be read back, and loading, playing and unloading from
// the main thread race the mixer for real (run it under the sanitizers).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "test_audio_support.h"

using namespace audiotest;

namespace {

class AudioDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDir;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", OutputPath().c_str(), 1);
        InitAudioDevice();
    }
    static void TearDownTestSuite() {
        CloseAudioDevice();
        delete scratch_;
        scratch_ = nullptr;
    }
    static std::string OutputPath() { return scratch_->File("played.raw"); }

    // Waits (up to a generous limit, for a loaded machine) until `done` holds.
    template <typename Done>
    static bool WaitFor(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Everything the device has played so far, as interleaved stereo floats.
    static std::vector<float> Played() {
        const std::vector<std::uint8_t> bytes = ReadBytes(OutputPath());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    // Index of the first sample that is not silence, or the size when all is.
    static size_t FirstSound(const std::vector<float> &played) {
        size_t first = 0;
        while (first < played.size() && played[first] == 0.0f) ++first;
        return first;
    }

    static ScratchDir *scratch_;
};

ScratchDir *AudioDevice::scratch_ = nullptr;

TEST_F(AudioDevice, PlaysASoundThroughTheDevice) {
    ASSERT_TRUE(IsAudioDeviceReady());
    const std::string path = scratch_->File("level.wav");
    WriteConstantWav(path, 4410, 0.25);
    const Sound sound = LoadSound(path.c_str());
    PlaySound(sound);
    EXPECT_TRUE(WaitFor([&] { return !IsSoundPlaying(sound); })) << "the device never finished the sound";
    UnloadSound(sound);
    // The file lags the mixer by a write buffer or so: wait for the sound and a
    // good stretch after it to land there.
    ASSERT_TRUE(WaitFor([] {
        const std::vector<float> played = Played();
        const size_t first = FirstSound(played);
        return first < played.size() && played.size() >= first + 2 * (4410 + 4096);
    })) << "the device never wrote the sound";

    // The sound is a run of exactly its 4410 frames at its level, on both sides.
    const std::vector<float> played = Played();
    const size_t first = FirstSound(played);
    ASSERT_EQ(first % 2, 0u) << "the left channel starts first";
    int run = 0;
    while (first + 2 * run + 1 < played.size() && played[first + 2 * run] == AsMixed(0.25) &&
           played[first + 2 * run + 1] == AsMixed(0.25)) {
        ++run;
    }
    EXPECT_EQ(run, 4410);
}

// The main thread loads, plays and unloads while the device mixes; nothing
// is left playing and nothing that was freed is touched (ASan would say).
TEST_F(AudioDevice, UnloadingWhileTheDeviceMixesIsSafe) {
    const std::string wav = scratch_->File("long.wav");
    WriteSineWav(wav, 44100, 441.0, 0.3);
    WriteBytes(scratch_->File("tune.xm"), MakeXm(8));
    for (int round = 0; round < 20; ++round) {
        const Sound sound = LoadSound(wav.c_str());
        const std::string file = round % 2 == 0 ? testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg")
                                                : scratch_->File("tune.xm");
        const Music music = LoadMusicStream(file.c_str());
        ASSERT_NE(sound.stream.buffer, nullptr);
        ASSERT_NE(music.stream.buffer, nullptr);
        PlaySound(sound);
        for (int i = 0; i < 4; ++i) PlaySoundMulti(sound);
        PlayMusicStream(music);
        UpdateMusicStream(music);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        EXPECT_TRUE(IsSoundPlaying(sound));
        EXPECT_EQ(GetSoundsPlaying(), 4);
        UnloadMusicStream(music);
        UnloadSound(sound);
        EXPECT_EQ(GetSoundsPlaying(), 0) << "round " << round;
    }
}

}  // namespace
