// test_sounds.cpp -- what the player hears, read off the offline mix: the boot
// screen's chime and the volumes it gives the enemy sounds, the game's music
// and the game-over music, and an enemy's voice lines and death sounds under
// seeded draws.
//
// The enemy sounds are stand-ins of distinct pitches (screens_harness), so the
// mix tells which of them played: the level of each pitch is measured over a
// window of whole cycles.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/Enemy.h"
#include "app/globals.h"
#include "resources/SharedAssets.h"
#include "screens_echo_server.h"
#include "screens_harness.h"
#include "states/EndGameState.h"
#include "states/GameplayGameState.h"
#include "states/StartGameState.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameAudio = 735;     // audio frames per 1/60 s
constexpr int kWindow = kRate / 10;  // 0.1 s: every stand-in pitch fits whole cycles
constexpr double kChimeHz = 1300.0;  // the chime's stand-in
constexpr double kLevelTolerance = 0.01;

using Samples = std::vector<float>;

Samples Mix(int frames) {
    Samples out(2 * static_cast<size_t>(frames));
    TestAudioMix(out.data(), frames);
    return out;
}

// The mix comes out a short delay late (its limiter looks ahead): what was
// played over the next `frames` frames, mixed that much longer and the delay's
// worth at its start dropped.
Samples Played(int frames) {
    const size_t late = 2 * static_cast<size_t>(TestAudioDelayFrames());
    Samples out = Mix(frames + TestAudioDelayFrames());
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(late));
    return out;
}

// Mixes silence until everything played so far is out and the mixer rests.
void LetOut() { Mix(TestAudioDelayFrames() + 1); }

// Amplitude of the `hz` sine in the left channel over kWindow frames from `first`.
double ToneLevel(const Samples &mix, double hz, int first = 0) {
    double re = 0.0, im = 0.0;
    for (int i = 0; i < kWindow; ++i) {
        const double phase = 2 * M_PI * hz * i / kRate;
        re += mix[2 * static_cast<size_t>(first + i)] * std::cos(phase);
        im += mix[2 * static_cast<size_t>(first + i)] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / kWindow;
}

// The stand-ins heard in the first 0.1 s of `mix`, as "death1+sc".
std::string Heard(const Samples &mix) {
    std::string heard;
    for (const SoundStandIn &s : SoundStandIns()) {
        if (ToneLevel(mix, s.hz) > 0.05) heard += (heard.empty() ? "" : "+") + std::string(s.name);
    }
    return heard;
}

// The first seed whose draws, taken in order, satisfy `wanted`.
unsigned SeedWhere(const std::function<bool()> &wanted) {
    for (unsigned seed = 1; seed < 1000000; ++seed) {
        SetRandomSeed(seed);
        if (wanted()) return seed;
    }
    ADD_FAILURE() << "no seed gives those draws";
    return 0;
}

// Largest difference between `mixed` and `reference` scaled by `volume`.
float VolumeError(const Samples &mixed, const Samples &reference, float volume) {
    float worst = 0.0f;
    for (size_t i = 0; i < mixed.size(); ++i)
        worst = std::fmax(worst, std::fabs(mixed[i] - volume * reference[i]));
    return worst;
}

// A music file played on its own at volume 1 the way a screen plays it: one
// update, then one frame's worth of mix, per frame.
std::vector<Samples> ReferenceBlocks(const char *path, int frames) {
    LetOut();  // from silence, as the screen will start
    Music music = LoadMusicStream(path);
    PlayMusicStream(music);
    std::vector<Samples> blocks;
    for (int i = 0; i < frames; ++i) {
        UpdateMusicStream(music);
        blocks.push_back(Mix(kFrameAudio));
    }
    UnloadMusicStream(music);
    LetOut();  // the mixer starts the next test at rest
    float peak = 0.0f;
    for (const Samples &block : blocks) {
        for (float s : block) peak = std::fmax(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << path << " is silent where the test compares it";
    return blocks;
}

// --- the boot screen -------------------------------------------------------

class BootSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreensOpenWindow();
        TestAudioOffline(true);
        networking = false;
    }
    void TearDown() override {
        StopNetworkThread();
        ScreensDropState();
        ReleaseSharedAssets();
    }
};

TEST_F(BootSoundsTest, TheChimeFromTinkWavAndEachSoundAtItsVolume) {
    DataDir data;
    WriteSoundStandIns(data);
    data.Write("data/tink.wav", ToneWav(kChimeHz, 0.2, kStandInLevel));
    ScreensEchoServer echo("198.51.100.23");
    gs = new StartGameState();
    gs->Init();

    const Samples chime = Played(3 * kWindow);
    EXPECT_NEAR(ToneLevel(chime, kChimeHz), kStandInLevel, kLevelTolerance) << "the chime at volume 1";
    EXPECT_EQ(Heard(chime), "") << "the boot screen plays only the chime";
    EXPECT_LT(ToneLevel(chime, kChimeHz, 2 * kWindow), 1e-3) << "a 0.2 s chime is over after 0.2 s";

    const struct {
        const char *name;
        const Sound &sound;
        double volume;
    } cases[] = {{"death1", death1, 0.8},
                 {"death2", death2, 0.8},
                 {"sc", sc, 1.0},
                 {"speak1", speak1, 0.6},
                 {"speak2", speak2, 0.6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlaySound(c.sound);
        const Samples mix = Played(kWindow);
        StopSound(c.sound);
        EXPECT_EQ(Heard(mix), c.name) << "the handle holds its own file";
        for (const SoundStandIn &s : SoundStandIns()) {
            if (c.name == std::string(s.name)) {
                EXPECT_NEAR(ToneLevel(mix, s.hz), c.volume * kStandInLevel, kLevelTolerance);
            }
        }
    }
}

// --- the game's and the game-over music -------------------------------------

class MusicTest : public GameplayTest {};

// The first second as the game plays it against the track alone at volume 1;
// then, fed as the frames feed it, the track still heard a second past its end.
TEST_F(MusicTest, TheGameMusicPlaysAtAFifthAndLoops) {
    constexpr int kFrames = 60;
    const std::vector<Samples> reference = ReferenceBlocks("data/sacredwar.ogg", kFrames);
    SwitchGameState(new GameplayGameState());
    for (int i = 0; i < kFrames; ++i) {
        ScreensFrame();
        ASSERT_LT(VolumeError(Mix(kFrameAudio), reference[i], 0.2f), 1e-4f) << "frame " << i;
    }
    const double length = GetMusicTimeLength(game_music);
    ASSERT_GT(length, 1.0);
    const int rest = static_cast<int>(std::ceil((length + 1.0) * 60.0)) - kFrames;
    Samples last;
    for (int i = 0; i < rest; ++i) {
        UpdateMusicStream(game_music);
        last = Mix(kFrameAudio);
    }
    EXPECT_TRUE(IsMusicStreamPlaying(game_music));
    float peak = 0.0f;
    for (float s : last) peak = std::fmax(peak, std::fabs(s));
    EXPECT_GT(peak, 0.005f) << "silent a second after the track's end: it did not loop";
}

TEST_F(MusicTest, TheGameOverMusicPlaysAtHalfAndStopsWhenTheScreenIsLeft) {
    constexpr int kFrames = 60;
    const std::vector<Samples> reference = ReferenceBlocks("data/dailyagony.xm", kFrames);
    SwitchGameState(new EndGameState());
    for (int i = 0; i < kFrames; ++i) {
        ScreensFrame();
        ASSERT_LT(VolumeError(Mix(kFrameAudio), reference[i], 0.5f), 1e-4f) << "frame " << i;
    }
    ScreensDropState();
    const Samples after = Played(kFrameAudio);  // once what was on its way out is out
    for (float s : after) ASSERT_EQ(s, 0.0f) << "the game-over music goes on after the screen is left";
}

// --- an enemy's sounds ------------------------------------------------------

class EnemySoundsTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        LoadSoundStandIns(dataDir);
        LetOut();
    }
};

// Die draws twice: which death sound (0: death1, 1: death2), then 0..100 for
// the curse, heard above 89. The seed is found for the draws each case needs.
struct DeathCase {
    const char *name;
    int which;        // the first draw
    int least, most;  // the second draw lies in least..most
    const char *heard;
};

void PrintTo(const DeathCase &c, std::ostream *os) { *os << c.name; }

class DeathTest : public EnemySoundsTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, EachDrawPicksItsSound) {
    const DeathCase &c = GetParam();
    Enemy victim;
    const unsigned seed = SeedWhere([&] {
        const int which = GetRandomValue(0, 1);
        const int curse = GetRandomValue(0, 100);
        return which == c.which && curse >= c.least && curse <= c.most;
    });
    SetRandomSeed(seed);
    victim.Die();
    const Samples mix = Played(kWindow);
    EXPECT_EQ(Heard(mix), c.heard) << "seed " << seed;
    for (const SoundStandIn &s : SoundStandIns()) {
        const double level = ToneLevel(mix, s.hz);
        if (level > 0.05) EXPECT_NEAR(level, kStandInLevel, kLevelTolerance) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, DeathTest,
                         ::testing::Values(DeathCase{"Death1", 0, 0, 89, "death1"},
                                           DeathCase{"Death2", 1, 0, 89, "death2"},
                                           DeathCase{"Death1AndCurse", 0, 90, 100, "death1+sc"},
                                           DeathCase{"Death2AndCurse", 1, 90, 100, "death2+sc"},
                                           DeathCase{"NoCurseAt89", 0, 89, 89, "death1"},
                                           DeathCase{"CurseAt90", 1, 90, 90, "death2+sc"}),
                         ::testing::PrintToStringParamName());

// An enemy's first Think flips its sprite and draws 0..100: above 84 it
// speaks, speak1 when the next draw gives 1, speak2 when it gives 0.
struct SpeechCase {
    const char *name;
    int least, most;  // the first draw lies in least..most
    int which;        // the second draw, when it is taken
    const char *heard;
};

void PrintTo(const SpeechCase &c, std::ostream *os) { *os << c.name; }

class SpeechTest : public EnemySoundsTest, public ::testing::WithParamInterface<SpeechCase> {};

TEST_P(SpeechTest, TheFirstFlipSpeaksAbove84) {
    const SpeechCase &c = GetParam();
    Enemy speaker;
    const unsigned seed = SeedWhere([&] {
        const int chance = GetRandomValue(0, 100);
        if (chance < c.least || chance > c.most) return false;
        return chance <= 84 || GetRandomValue(0, 1) == c.which;
    });
    SetRandomSeed(seed);
    BeginDrawing();
    speaker.Think();
    EndDrawing();
    const Samples mix = Played(kWindow);
    EXPECT_EQ(Heard(mix), c.heard) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Draws, SpeechTest,
                         ::testing::Values(SpeechCase{"SilentBelow", 0, 83, 0, ""},
                                           SpeechCase{"SilentAt84", 84, 84, 0, ""},
                                           SpeechCase{"Speak1At85", 85, 85, 1, "speak1"},
                                           SpeechCase{"Speak2At85", 85, 85, 0, "speak2"},
                                           SpeechCase{"Speak1", 86, 100, 1, "speak1"},
                                           SpeechCase{"Speak2", 86, 100, 0, "speak2"}),
                         ::testing::PrintToStringParamName());

}  // namespace
