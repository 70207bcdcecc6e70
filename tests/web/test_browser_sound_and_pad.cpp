// test_browser_sound_and_pad.cpp -- the browser build's sound and gamepad,
// judged from what tests/web/sound_and_pad.js heard and saw in Chromium:
// silence until the player's first click or tap (a pad button is none), then
// the menu music at the level the desktop's mixer gives the same seconds of
// the track, from its beginning and without the boot chime rung late; the
// shot sound while firing; music and shots going on after a stall; the
// sound let out again after a phone would have held it (a tap, the page
// shown again), and asked for as playback where there is an audio session;
// and a run played with a standard pad alone, plugged in before the page
// loaded and after. And the data on its way: music that arrives after the
// menu showed, music that never arrives, and the download shown under a
// phone's network.
//
// The desktop figures are the layer's offline mix of the same files, made
// here. VEXMORA_WEB_RESULTS names the browser stage's results folder
// (scripts/web-play.sh sets it); without it the test is skipped.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "../../raylib-sdl/tests/test_audio_support.h"
#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_shots.h"

namespace {

using nlohmann::json;

constexpr double kLevelTolerance = 0.25;  // the browser's level against the desktop's
constexpr float kAudible = 1e-4f;         // a sample above this is heard
constexpr double kMenuVolume = 1.0;       // the menu music's volume
constexpr double kGameVolume = 0.2;       // the game music's
constexpr float kShotPitch = 0.8f;        // the middle of the shot's random pitches
constexpr int kShotEveryFrames = 20;      // fire held: a shot every 20 frames

std::string ResultFile(const std::string &name) {
    return std::string(std::getenv("VEXMORA_WEB_RESULTS")) + "/sound-and-pad/" + name;
}

// --- what the desktop plays ---------------------------------------------------

// The game's frame loop in the offline mixer: one update per 1/60 s of audio,
// `shot` (when loaded) started every kShotEveryFrames frames.
std::vector<float> DesktopMix(const std::string &musicFile, double volume, double seconds, Sound shot = Sound{}) {
    Music music = LoadMusicStream(musicFile.c_str());
    music.looping = true;
    SetMusicVolume(music, static_cast<float>(volume));
    PlayMusicStream(music);
    std::vector<float> all;
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        if (shot.frameCount > 0 && i % kShotEveryFrames == 0) PlaySound(shot);
        UpdateMusicStream(music);
        const std::vector<float> block = audiotest::Mix(audiotest::kGameFrame);
        all.insert(all.end(), block.begin(), block.end());
    }
    UnloadMusicStream(music);
    audiotest::Mix(1);  // nothing left playing
    return all;
}

double RmsOfSeconds(const std::vector<float> &stereo, int rate, double from, double to) {
    return audiotest::Rms(stereo, 2 * static_cast<size_t>(from * rate), 2 * static_cast<size_t>(to * rate));
}

struct Desktop {
    std::vector<float> menu;    // the menu music's first seconds
    std::vector<float> firing;  // the game music with the shot fired
};

const Desktop &DesktopFigures() {
    static const Desktop figures = [] {
        InitAudioDevice();
        TestAudioOffline(true);
        Desktop d;
        d.menu = DesktopMix(DataPath("menu_music.ogg"), kMenuVolume, 8.0);
        Sound shot = LoadSound(DataPath("shot.wav").c_str());
        SetSoundPitch(shot, kShotPitch);
        d.firing = DesktopMix(DataPath("sacredwar.ogg"), kGameVolume, 4.0, shot);
        UnloadSound(shot);
        return d;
    }();
    return figures;
}

// --- what the page played --------------------------------------------------------

// One page's recording: blocks of [ms, frames, sum of squares, peak].
struct Heard {
    const json &page;
    double Mark(const std::string &name) const { return page["marks"].value(name, -1.0); }
    // Level of the blocks recorded between two times (ms), and how many.
    double Rms(double fromMs, double toMs, int *blocks = nullptr) const {
        double sum = 0.0, frames = 0.0;
        int count = 0;
        for (const json &b : page.value("blocks", json::array())) {
            if (b[0].get<double>() < fromMs || b[0].get<double>() >= toMs) continue;
            frames += b[1].get<double>();
            sum += b[2].get<double>();
            ++count;
        }
        if (blocks != nullptr) *blocks = count;
        return frames > 0 ? std::sqrt(sum / (2 * frames)) : 0.0;
    }
    // The loudest sample recorded before a time.
    double PeakBefore(double ms) const {
        double peak = 0.0;
        for (const json &b : page.value("blocks", json::array())) {
            if (b[0].get<double>() < ms) peak = std::max(peak, b[3].get<double>());
        }
        return peak;
    }
    std::vector<float> FirstSeconds(const std::string &name) const {
        std::ifstream in(ResultFile(name + "-first-seconds.f32"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::copy(bytes.begin(), bytes.begin() + static_cast<long>(samples.size() * sizeof(float)),
                  reinterpret_cast<char *>(samples.data()));
        return samples;
    }
    int Rate() const { return page.value("rate", 0); }
};

testing::AssertionResult NearLevel(double browser, double desktop, const std::string &what) {
    if (desktop > 0 && std::fabs(browser - desktop) <= kLevelTolerance * desktop) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << what << ": RMS " << browser << " in the browser, " << desktop
                                       << " on the desktop";
}

testing::AssertionResult Frame(const std::string &name, const ShotCheck &check, Shot *kept = nullptr) {
    Shot shot;
    if (!shot.Load(ResultFile(name + ".png"))) return testing::AssertionFailure() << "no " << name << ".png";
    const std::string problem = check(shot);
    if (!problem.empty()) return testing::AssertionFailure() << name << ": " << problem;
    KeepShot(shot, "web-" + name);
    if (kept != nullptr) *kept = shot;
    return testing::AssertionSuccess();
}

// Rows above the player's head where the column through its middle is off
// the field picture: the bullets it fired on their way up.
int RowsOffAbove(const Shot &shot, const Shot &field, int x) {
    int rows = 0;
    for (int y = 100; y < 480; ++y) {
        const Rgb a = shot.At(x, y), b = field.At(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 60) ++rows;
    }
    return rows;
}

class BrowserSoundAndPad : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("VEXMORA_WEB_RESULTS") == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
        std::ifstream in(ResultFile("results.json"));
        ASSERT_TRUE(in.is_open()) << "the browser script wrote no results.json";
        results = json::parse(in, nullptr, false);
        ASSERT_FALSE(results.is_discarded()) << "results.json is not JSON";
        EXPECT_FALSE(results.contains("failure")) << results.value("failure", "");
        for (const char *page : {"sound", "pad"}) {
            ASSERT_TRUE(results["pages"].contains(page)) << "the script did not reach the " << page << " page";
        }
        ASSERT_TRUE(menuPicture.Load(DataPath("sprites/bg_menu.png")));
        ASSERT_TRUE(fieldPicture.Load(DataPath("sprites/battlefield.png")));
    }
    Heard Page(const char *name) const { return Heard{results["pages"][name]}; }
    json results;
    Shot menuPicture, fieldPicture;
};

// Before the first gesture nothing is heard: not the chime, not the menu
// music, not a pad button. The click or the tap lets the sound out at once.
TEST_F(BrowserSoundAndPad, SilentUntilTheFirstClickOrTapThenAtOnce) {
    for (const char *name : {"sound", "pad"}) {
        SCOPED_TRACE(name);
        const Heard page = Page(name);
        const double gesture = page.Mark("gesture");
        ASSERT_GT(gesture, 0.0);
        EXPECT_EQ(page.page.value("stateBeforeGesture", ""), "suspended");
        EXPECT_LE(page.PeakBefore(gesture), kAudible) << "sound before the first gesture";
        EXPECT_EQ(page.page.value("stateAfterGesture", ""), "running");
        const json heard = page.page.value("firstAudibleMs", json());  // null when nothing was heard
        const double first = heard.is_number() ? heard.get<double>() : 0.0;
        EXPECT_GT(first, gesture);
        EXPECT_LT(first - gesture, 1000.0) << "the sound came out long after the gesture";
    }
}

// The first seconds heard on a page are the menu music's first seconds, at
// the desktop's level.
void ExpectTheMenuMusicFromItsBeginning(const Heard &page, const std::string &name) {
    const Desktop &desktop = DesktopFigures();
    const std::vector<float> heard = page.FirstSeconds(name);
    ASSERT_GT(page.Rate(), 0);
    ASSERT_GE(heard.size(), 2u * static_cast<size_t>(4.0 * page.Rate())) << "less than 4 s recorded";
    const struct {
        double seconds;
        const char *what;
    } windows[] = {{0.3, "the first 0.3 s (the chime's loudest)"}, {4.0, "the first 4 s"}};
    for (const auto &w : windows) {
        EXPECT_TRUE(NearLevel(RmsOfSeconds(heard, page.Rate(), 0, w.seconds),
                              RmsOfSeconds(desktop.menu, 44100, 0, w.seconds), w.what));
    }
}

// The menu music the game started before the gesture begins at the gesture,
// at the desktop's level; the boot chime, over long before, is not heard.
// The chime is loudest in its first 0.3 s: rung late, it would lift those.
TEST_F(BrowserSoundAndPad, TheMenuMusicFromItsBeginningWithoutALateChime) {
    for (const char *name : {"sound", "pad"}) {
        SCOPED_TRACE(name);
        ExpectTheMenuMusicFromItsBeginning(Page(name), name);
    }
}

// Fired by the pad, the shot is heard over the game music, as loud as the
// desktop plays the two together; a stall of the page stops neither the
// music nor the shots.
TEST_F(BrowserSoundAndPad, ShotsAndMusicAtTheirLevelsBeforeAndAfterAStall) {
    const Desktop &desktop = DesktopFigures();
    const Heard page = Page("sound");
    const double track = RmsOfSeconds(desktop.menu, 44100, 0, 8);
    int blocks = 0;
    const double afterStall = page.Rms(page.Mark("menuStallEnd") + 300, page.Mark("menuAfterStall"), &blocks);
    EXPECT_GT(blocks, 10) << "no sound recorded after the stall in the menu";
    EXPECT_TRUE(NearLevel(afterStall, track, "the menu music after a stall"));

    const double firing = RmsOfSeconds(desktop.firing, 44100, 0.5, 4.0);
    const struct {
        const char *window, *from, *to;
    } windows[] = {{"firing", "fireStart", "fireEnd"}, {"firing after a stall", "fireStallEnd", "fireAfterStall"}};
    for (const auto &w : windows) {
        const double heard = page.Rms(page.Mark(w.from) + 300, page.Mark(w.to), &blocks);
        EXPECT_GT(blocks, 10) << w.window << ": nothing recorded";
        EXPECT_GE(heard, (1 - kLevelTolerance) * firing)
            << w.window << ": RMS " << heard << " in the browser, " << firing << " on the desktop";
    }
}

// Where the browser has an audio session (Safari's; the script gives the
// page one), the page asks for playback, which an iPhone's ring/silent
// switch does not mute.
TEST_F(BrowserSoundAndPad, AsksForPlaybackWhereTheBrowserHasAnAudioSession) {
    for (const char *name : {"sound", "pad"}) {
        EXPECT_EQ(Page(name).page.value("audioSessionType", ""), "playback") << name;
    }
}

// Held again after it ran, as a phone holds it after a call or an app
// switch (the script suspends it): the next tap lets the music out again at
// its level, and so does the page being shown again.
TEST_F(BrowserSoundAndPad, HeldAgainThenHeardAfterATapOrWhenShown) {
    const double track = RmsOfSeconds(DesktopFigures().menu, 44100, 0, 8);
    const Heard page = Page("pad");
    for (const std::string how : {"tap", "shown"}) {
        SCOPED_TRACE(how);
        const json held = page.page.value("held", json::object()).value(how, json::object());
        EXPECT_EQ(held.value("state", ""), "suspended") << "the script could not hold the output";
        EXPECT_EQ(held.value("stateAfter", ""), "running");
        int blocks = 0;
        const double level = page.Rms(page.Mark(how + "LetOut") + 300, page.Mark(how + "Heard"), &blocks);
        EXPECT_GT(blocks, 10) << "nothing recorded after the output was let out again";
        EXPECT_TRUE(NearLevel(level, track, "the menu music let out again"));
    }
}

// A pad plugged in before the page loaded skips the credits and starts a
// game; one plugged in after plays a whole run alone.
TEST_F(BrowserSoundAndPad, APadPlaysARunAlonePluggedInBeforeOrAfterLoad) {
    EXPECT_TRUE(Frame("sound-menu-0", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
    EXPECT_TRUE(Frame("sound-game-1", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }));

    EXPECT_TRUE(Frame("pad-menu-0", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
    Shot right, firing;
    ASSERT_TRUE(Frame("pad-moved-right-1", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }, &right));
    ASSERT_TRUE(Frame("pad-firing-1", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }, &firing));
    const std::optional<int> xRight = PlayerX(right, fieldPicture), xFiring = PlayerX(firing, fieldPicture);
    ASSERT_TRUE(xRight && xFiring) << "the player is not on the field";
    EXPECT_GT(*xRight, 300) << "the stick moved the player right from the left edge";
    EXPECT_LT(*xFiring, *xRight - 100) << "the stick moved the player back left";
    EXPECT_GE(RowsOffAbove(firing, fieldPicture, *xFiring), 8) << "no bullet above the player";
    EXPECT_TRUE(Frame("pad-game-over-0", CheckGameOver));
    EXPECT_TRUE(Frame("pad-menu-back-0", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
}

// The lost page's music is cut short on purpose: the browser's own console
// errors for those requests are expected there, and only there.
TEST_F(BrowserSoundAndPad, NoPageErrorAndNoConsoleError) {
    EXPECT_EQ(ReadFile(ResultFile("errors.txt")), "");
    std::ifstream in(ResultFile("console.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("lost ", 0) == 0) continue;
        EXPECT_EQ(line.find(" error: "), std::string::npos) << line;
    }
}

// --- the data on its way -----------------------------------------------------

bool Logged(const json &page, const std::string &part) {
    for (const json &line : page.value("log", json::array())) {
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    }
    return false;
}

// The server held the music's part back until the menu showed and a click
// had let the sound out: silence until it was let go, then the menu music
// from its beginning.
TEST_F(BrowserSoundAndPad, MusicThatArrivesAfterTheMenuStartsFromItsBeginning) {
    ASSERT_TRUE(results["pages"].contains("late")) << "the script did not reach the late page";
    const Heard page = Page("late");
    EXPECT_GE(page.page.value("heldRequests", 0), 1) << "the music was not asked for before the menu showed";
    const double release = page.Mark("release");
    ASSERT_GT(release, 0.0);
    EXPECT_LE(page.PeakBefore(release), kAudible) << "something was heard before the music arrived";
    const json heard = page.page.value("firstAudibleMs", json());
    const double first = heard.is_number() ? heard.get<double>() : 0.0;
    EXPECT_GT(first, release);
    EXPECT_LT(first - release, 3000.0) << "the music came long after its file";
    ExpectTheMenuMusicFromItsBeginning(page, "late");
}

// The server cut the music's part short on every try, after the boot screen
// had checked its files: the page names the music's files, the game plays a
// whole run without them, and nothing fails on the page.
TEST_F(BrowserSoundAndPad, MusicThatNeverArrivesIsNamedAndTheGamePlaysOn) {
    ASSERT_TRUE(results["pages"].contains("lost")) << "the script did not reach the lost page";
    const json &page = results["pages"]["lost"];
    EXPECT_GE(page.value("musicRequests", 0), 2) << "the music was not tried again";
    EXPECT_TRUE(Logged(page, "Data is fine.")) << "the boot screen's check did not pass";
    EXPECT_FALSE(Logged(page, "Data is incomplete"));
    EXPECT_TRUE(Logged(page, "cannot load music data/menu_music.ogg")) << "the menu did not go on without its music";
    const std::string note = page.value("note", "");
    for (const char *file : {"data/menu_music.ogg", "data/sacredwar.ogg"}) {
        EXPECT_NE(note.find(file), std::string::npos) << "the page does not name " << file << ": " << note;
    }
    int menus = 0;
    for (const json &line : page.value("log", json::array())) menus += line == "Entering Main Menu!";
    EXPECT_EQ(menus, 2) << "the run did not come back to the menu";
    EXPECT_TRUE(Frame("lost-game-over-0", CheckGameOver));
}

// Under a phone's network and CPU the page shows the bytes as they arrive:
// from its first text on, and changing at least three times before the
// game's first frame.
TEST_F(BrowserSoundAndPad, TheDownloadIsShownAsItArrivesOnAPhone) {
    ASSERT_TRUE(results["pages"].contains("progress")) << "the script did not reach the progress page";
    const json &page = results["pages"]["progress"];
    const json frame = page.value("firstFrameMs", json());
    ASSERT_TRUE(frame.is_number()) << "no first frame";
    const std::regex shown(R"(Downloading\xE2\x80\xA6 (\d+\.\d) of (\d+\.\d) MB)");
    std::vector<std::string> before;
    for (const json &t : page.value("texts", json::array())) {
        std::smatch m;
        const std::string text = t[1].get<std::string>();
        if (t[0].get<double>() < frame.get<double>() && std::regex_match(text, m, shown)) before.push_back(m[1]);
    }
    ASSERT_FALSE(before.empty()) << "no download shown before the first frame";
    EXPECT_EQ(before.front(), "0.0") << "the first text is not the start of the download";
    EXPECT_GE(before.size(), 4u) << "the text changed " << before.size() - 1 << " times before the first frame";
    std::cout << "The first frame under the phone profile came at " << frame.get<double>() / 1000 << " s, after "
              << before.size() << " progress texts\n";
}

}  // namespace
