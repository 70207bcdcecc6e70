// test_audio_nodevice.cpp -- a machine with no sound output: InitAudioDevice says so
// once, audio stays off, every audio call is harmless and the window carries on.
// The audio driver is pointed at one that does not exist before anything opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "layer_window_env.h"
#include "test_audio_support.h"

using namespace audiotest;

namespace {

class NoAudioDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "rlsdl-no-such-driver", 1);
        initOutput_ = new std::string(CaptureOutput([] { InitAudioDevice(); }));
    }
    static void TearDownTestSuite() {
        CloseAudioDevice();
        delete initOutput_;
        initOutput_ = nullptr;
    }

    static std::string *initOutput_;
    ScratchDir dir_;
};

std::string *NoAudioDevice::initOutput_ = nullptr;

TEST_F(NoAudioDevice, InitSaysOnceThatAudioIsOff) {
    EXPECT_FALSE(IsAudioDeviceReady());
    EXPECT_EQ(CountLines(*initOutput_, "WARNING: "), 1) << *initOutput_;
    EXPECT_NE(initOutput_->find("audio off"), std::string::npos) << *initOutput_;
    const std::string again = CaptureOutput([] { InitAudioDevice(); });
    EXPECT_FALSE(IsAudioDeviceReady());
    EXPECT_LE(CountLines(again, "WARNING: "), 1) << again;
}

// Files still load (a program may check them at start-up), but nothing ever plays.
TEST_F(NoAudioDevice, SoundsLoadButNeverPlay) {
    const std::string path = dir_.File("level.wav");
    WriteConstantWav(path, 4410, 0.25);
    const Sound sound = LoadSound(path.c_str());
    ASSERT_NE(sound.stream.buffer, nullptr);
    EXPECT_EQ(sound.frameCount, 4410u);
    SetSoundVolume(sound, 0.5f);
    SetSoundPitch(sound, 0.8f);
    PlaySound(sound);
    EXPECT_FALSE(IsSoundPlaying(sound));
    for (int i = 0; i < 17; ++i) PlaySoundMulti(sound);
    EXPECT_EQ(GetSoundsPlaying(), 0);
    StopSoundMulti();
    EXPECT_EQ(Peak(Mix(4410)), 0.0f);
    UnloadSound(sound);
}

TEST_F(NoAudioDevice, MusicLoadsButNeverPlays) {
    WriteBytes(dir_.File("tune.xm"), MakeXm(8));
    for (const std::string &path : {std::string(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg")), dir_.File("tune.xm")}) {
        SCOPED_TRACE(path);
        const Music music = LoadMusicStream(path.c_str());
        ASSERT_NE(music.stream.buffer, nullptr);
        PlayMusicStream(music);
        SetMusicVolume(music, 0.5f);
        const std::vector<float> mix = PlayFrames(music, 10);
        EXPECT_FALSE(IsMusicStreamPlaying(music));
        EXPECT_EQ(Peak(mix), 0.0f);
        StopMusicStream(music);
        UnloadMusicStream(music);
    }
}

TEST_F(NoAudioDevice, TheWindowKeepsPresentingFrames) {
    for (int frame = 0; frame < 3; ++frame) {
        PresentFrame([] { ClearBackground(RED); });
    }
    EXPECT_TRUE(SameColor(TestFramePixel(400, 300), RED));
}

}  // namespace
