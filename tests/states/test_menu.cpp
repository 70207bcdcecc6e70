// test_menu.cpp -- the main menu: pages, music volume, start, lobby.
//
// The mixer runs offline: after each frame the test mixes one frame's worth
// of audio (735 samples at 44.1 kHz) and compares it with the same stretch of
// "data/menu_music.ogg" played alone at volume 1.0, recorded before the menu
// starts. So each frame's music volume is read off the output itself.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/globals.h"
#include "net/Networking.h"
#include "pad_support.h"
#include "screens_echo_server.h"
#include "screens_harness.h"
#include "states/GameplayGameState.h"
#include "states/MainMenuGameState.h"

namespace {

constexpr int kBlockFrames = 44100 / 60;
constexpr int kReferenceBlocks = 24;
constexpr float kStopped = -1.0f;  // expected "volume" of a stopped stream: silence
constexpr Color kIdleFill = {76, 63, 47, 255};
constexpr Color kMarker = {0, 0, 255, 255};

using Block = std::vector<float>;

Block MixBlock() {
    Block block(kBlockFrames * 2, 0.0f);
    TestAudioMix(block.data(), kBlockFrames);
    return block;
}

// The music on its own, as the menu plays it: one Update then one block per frame.
std::vector<Block> RecordReference() {
    Music music = LoadMusicStream("data/menu_music.ogg");
    music.looping = true;
    PlayMusicStream(music);
    std::vector<Block> blocks;
    for (int i = 0; i < kReferenceBlocks; ++i) {
        UpdateMusicStream(music);
        blocks.push_back(MixBlock());
    }
    UnloadMusicStream(music);
    MixBlock();  // lets out what was still on its way, so the test starts from silence
    return blocks;
}

// Largest difference between `mixed` and `reference` scaled by `volume`. The
// mix comes out a short delay late, so a block's first frames were mixed in the
// frame before, at that frame's volume: they are left out.
float VolumeError(const Block &mixed, const Block &reference, float volume) {
    float worst = 0.0f;
    for (size_t i = 2 * static_cast<size_t>(TestAudioDelayFrames()); i < mixed.size(); ++i) {
        float expected = volume == kStopped ? 0.0f : reference[i] * volume;
        worst = std::max(worst, std::fabs(mixed[i] - expected));
    }
    return worst;
}

float Loudness(const Block &block) {
    float peak = 0.0f;
    for (float s : block) peak = std::max(peak, std::fabs(s));
    return peak;
}

enum class Input {
    kNone,
    kEnter,
    kAltEnter,
    kM,
    kClickStart,
    kClickMultiplayer,
    kClickCreate,
    kClickConnect,
    kClickBack,
    kMAndClickCreate
};

// Centre of each button: the box is 4.5 px right of the window's middle and 54 high.
int ButtonY(Input input) {
    switch (input) {
        case Input::kClickStart:
            return 240 + 27;
        case Input::kClickMultiplayer:
            return 300 + 27;
        case Input::kClickCreate:
        case Input::kMAndClickCreate:
            return 280 + 27;
        case Input::kClickConnect:
            return 340 + 27;
        case Input::kClickBack:
            return 470 + 27;
        default:
            return -1;
    }
}

struct Step {
    Input input;
    int page;      // page after the frame
    float volume;  // music volume heard after the frame (kStopped: silence)
};

struct MenuCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::string> logged;  // lines the steps log, in order
};

void PrintTo(const MenuCase &c, std::ostream *os) { *os << c.name; }

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ScreensOpenWindow();
        ScreensEchoServer echo;
        Networking::getInstance().Init();  // what the boot screen did before the menu
    }

    void SetUp() override {
        ScreensOpenWindow();
        ScreensLoadWidgetFont();
        ScreensMoveMouse(5, 590);
        networking = true;
        TestAudioOffline(true);
        reference = RecordReference();
        ASSERT_GT(Loudness(reference.back()), 0.01f) << "reference music is silent";
    }

    void TearDown() override {
        ScreensDropState();
        Networking::getInstance().DestroyHost();
        TestAudioOffline(false);
        TestReleaseAllInput();
        TestPollInput();
    }

    static MainMenuGameState *Menu() { return dynamic_cast<MainMenuGameState *>(gs); }

    static void Enter() { SwitchGameState(new MainMenuGameState()); }

    // One frame with `input` seen in it; marker colour underneath, so that a
    // frame in which the menu draws nothing shows the marker only.
    static void Frame(Input input) {
        std::vector<int> keys;
        if (input == Input::kEnter || input == Input::kAltEnter) keys.push_back(KEY_ENTER);
        if (input == Input::kAltEnter) keys.push_back(KEY_LEFT_ALT);
        if (input == Input::kM || input == Input::kMAndClickCreate) keys.push_back(KEY_M);
        int y = ButtonY(input);
        for (int key : keys) TestKeyDown(key);
        if (y >= 0) {
            TestMouseMove(404, y);
            TestMouseButton(MOUSE_BUTTON_LEFT, true);
        }
        TestPollInput();
        BeginDrawing();
        ClearBackground(kMarker);
        if (gs != nullptr) gs->Think();
        EndDrawing();
        for (int key : keys) TestKeyUp(key);
        if (y >= 0) {
            TestMouseButton(MOUSE_BUTTON_LEFT, false);
            TestMouseMove(5, 590);
        }
        TestPollInput();
    }

    // Plays the steps from a fresh menu, checking page and volume after each.
    void Play(const std::vector<Step> &steps) {
        Enter();
        for (size_t i = 0; i < steps.size(); ++i) {
            Frame(steps[i].input);
            ASSERT_NE(Menu(), nullptr) << "menu left in step " << i;
            EXPECT_EQ(Menu()->page, steps[i].page) << "step " << i;
            EXPECT_LT(VolumeError(MixBlock(), reference[i], steps[i].volume), 1e-4f) << "step " << i;
        }
    }

    static bool FrameShowsOnly(Color colour) {
        for (int y = 0; y < 600; y += 7) {
            for (int x = 0; x < 800; x += 7) {
                if (!SameColor(TestFramePixel(x, y), colour)) return false;
            }
        }
        return true;
    }

    // A pixel of the button's fill, 1 px inside its left end, off the label.
    static Color ButtonFill(const char *label, int y) {
        float width = MeasureTextEx(DefaultFont, label, 50, 1).x;
        return TestFramePixel(static_cast<int>(400.0f - width * 0.5f) + 1, y + 27);
    }

    DataDir data;  // first: the menu and the reference recording read data/ from the cwd
    ScreensEchoServer echo;
    std::vector<Block> reference;
};

class MenuTransitionTest : public MenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTransitionTest, PagesVolumeAndLog) {
    const MenuCase c = GetParam();
    LogMark mark;
    Play(c.steps);
    std::vector<std::string> lines = mark.Lines();
    lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "Entering Main Menu!") + 1);
    EXPECT_EQ(lines, c.logged);
}

const std::vector<std::string> kHostLines = {"Using Network TickRate of 10.000000",
                                             "Created a Host, and became an authority."};
const std::vector<std::string> kUnhostLines = {"Destroyed host.", "No longer an authority.",
                                               "Using Network TickRate of 33.000000"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuTransitionTest,
    ::testing::Values(
        MenuCase{"Idle", {{Input::kNone, 0, 1.0f}, {Input::kM, 0, 1.0f}}, {}},
        MenuCase{"MultiplayerOpensAtLowVolume",
                 {{Input::kClickMultiplayer, 1, 0.3f}, {Input::kNone, 1, 0.3f}},
                 {}},
        MenuCase{"MGoesBackAtFullVolume",
                 {{Input::kClickMultiplayer, 1, 0.3f}, {Input::kM, 0, 1.0f}, {Input::kNone, 0, 1.0f}},
                 {}},
        MenuCase{
            "ConnectLogsAndReturns",
            {{Input::kClickMultiplayer, 1, 0.3f}, {Input::kClickConnect, 2, 0.3f}, {Input::kNone, 0, 1.0f}},
            {"Unimplemented multiplayer menu action"}},
        MenuCase{"CreateGameHostsAndOpensTheLobby",
                 {{Input::kClickMultiplayer, 1, 0.3f},
                  {Input::kClickCreate, 3, 0.3f},
                  {Input::kNone, 4, 0.3f},
                  {Input::kNone, 4, 0.3f}},
                 kHostLines},
        MenuCase{"LobbyLeftWithM",
                 {{Input::kClickMultiplayer, 1, 0.3f},
                  {Input::kClickCreate, 3, 0.3f},
                  {Input::kNone, 4, 0.3f},
                  {Input::kM, 0, 1.0f}},
                 Join(kHostLines, kUnhostLines)},
        MenuCase{"LobbyLeftWithTheButton",
                 {{Input::kClickMultiplayer, 1, 0.3f},
                  {Input::kClickCreate, 3, 0.3f},
                  {Input::kNone, 4, 0.3f},
                  {Input::kClickBack, 0, 1.0f}},
                 Join(kHostLines, kUnhostLines)},
        MenuCase{"SecondLobbyVisitHostsAgain",
                 {{Input::kClickMultiplayer, 1, 0.3f},
                  {Input::kClickCreate, 3, 0.3f},
                  {Input::kNone, 4, 0.3f},
                  {Input::kM, 0, 1.0f},
                  {Input::kClickMultiplayer, 1, 0.3f},
                  {Input::kClickCreate, 3, 0.3f},
                  {Input::kNone, 4, 0.3f}},
                 Join(Join(kHostLines, kUnhostLines), kHostLines)},
        MenuCase{"MAndAClickTogetherTheClickWins",
                 {{Input::kClickMultiplayer, 1, 0.3f},
                  {Input::kMAndClickCreate, 3, 1.0f},
                  {Input::kNone, 4, 1.0f}},
                 kHostLines},
        MenuCase{"AltEnterStartsNothing", {{Input::kAltEnter, 0, 1.0f}, {Input::kNone, 0, 1.0f}}, {}},
        MenuCase{"EnterStopsTheMusic", {{Input::kEnter, 0, kStopped}}, {}},
        MenuCase{"StartButtonStopsTheMusic", {{Input::kClickStart, 0, kStopped}}, {}}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return info.param.name; });

TEST_F(MenuTest, EnterStartsTheGameInTheNextFrameWithoutDrawingTheSecondButton) {
    Enter();
    Frame(Input::kNone);
    EXPECT_TRUE(SameColor(ButtonFill("Мультиплеер", 300), kIdleFill));
    Frame(Input::kEnter);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->startgame);
    EXPECT_FALSE(SameColor(ButtonFill("Мультиплеер", 300), kIdleFill));
    LogMark mark;
    Frame(Input::kNone);
    EXPECT_NE(dynamic_cast<GameplayGameState *>(gs), nullptr) << "no switch to the game";
}

// A pad's bottom face button is a second Enter: it starts the game (and hides
// the second button that frame), other pad buttons do not, and with Left Alt
// held it starts nothing, as Left Alt + Enter does not.
TEST_F(MenuTest, PadBottomFaceButtonStartsLikeEnter) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    Enter();
    ScreensFrame();
    auto press = [&pad](int button) {
        pad.Hold(button, true);
        ScreensFrame();
        pad.Hold(button, false);
    };
    for (int button :
         {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_MIDDLE_RIGHT, GAMEPAD_BUTTON_RIGHT_TRIGGER_1}) {
        press(button);
        ASSERT_NE(Menu(), nullptr);
        EXPECT_FALSE(Menu()->startgame) << "button " << button;
    }
    TestKeyDown(KEY_LEFT_ALT);
    press(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    EXPECT_FALSE(Menu()->startgame) << "Left Alt held";
    TestKeyUp(KEY_LEFT_ALT);
    TestPollInput();
    press(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->startgame);
    EXPECT_FALSE(SameColor(ButtonFill("Мультиплеер", 300), kIdleFill));
    ScreensFrame();
    EXPECT_NE(dynamic_cast<GameplayGameState *>(gs), nullptr) << "no switch to the game";
}

TEST_F(MenuTest, AltEnterHidesTheStartButtonForThatFrameOnly) {
    Enter();
    Frame(Input::kAltEnter);
    EXPECT_FALSE(Menu()->startgame);
    EXPECT_FALSE(SameColor(ButtonFill("МОЧИТЬ НЕМЦЕВ", 240), kIdleFill));
    EXPECT_TRUE(SameColor(ButtonFill("Мультиплеер", 300), kIdleFill));
    Frame(Input::kNone);
    EXPECT_TRUE(SameColor(ButtonFill("МОЧИТЬ НЕМЦЕВ", 240), kIdleFill));
    Frame(Input::kClickMultiplayer);  // the second button still works after it
    EXPECT_EQ(Menu()->page, 1);
}

TEST_F(MenuTest, OneFrameActionsDrawNothing) {
    Enter();
    Frame(Input::kClickMultiplayer);
    Frame(Input::kClickConnect);
    EXPECT_FALSE(FrameShowsOnly(kMarker));  // the click frame still drew the page
    Frame(Input::kNone);                    // page 2: the connect action
    EXPECT_TRUE(FrameShowsOnly(kMarker));
    Frame(Input::kClickMultiplayer);
    Frame(Input::kClickCreate);
    Frame(Input::kNone);  // page 3: the create-game action
    EXPECT_TRUE(FrameShowsOnly(kMarker));
}

bool TextIn(Color colour, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (SameColor(TestFramePixel(x, y), colour)) return true;
        }
    }
    return false;
}

bool WhiteTextIn(int left, int top, int right, int bottom) {
    return TextIn(Color{255, 255, 255, 255}, left, top, right, bottom);
}

TEST_F(MenuTest, LobbyShowsWaitingWhileItHosts) {
    Enter();
    Frame(Input::kClickMultiplayer);
    Frame(Input::kClickCreate);
    Frame(Input::kNone);
    Frame(Input::kNone);
    ASSERT_TRUE(Networking::getInstance().GetAuthority()) << "port 1945 busy?";
    EXPECT_TRUE(WhiteTextIn(250, 280, 450, 295)) << "no \"Gamemode: Versus\"";
    EXPECT_TRUE(WhiteTextIn(250, 300, 450, 315)) << "no \"Waiting for player...\"";
    Frame(Input::kM);
    EXPECT_FALSE(Networking::getInstance().GetAuthority());
}

// Without the service (and so without the network thread) no host could
// ever let a player in: the lobby retries the service, opens no host, and
// shows and logs why instead of "Waiting for player...".
TEST_F(MenuTest, LobbyWithoutTheServiceSaysSoInsteadOfWaiting) {
    networking = false;
    LogMark mark;
    Enter();
    Frame(Input::kClickMultiplayer);
    Frame(Input::kClickCreate);
    Frame(Input::kNone);
    Frame(Input::kNone);
    std::vector<std::string> lines = mark.Lines();
    auto service = std::find(lines.begin(), lines.end(), "Initialized Networking.");
    auto refused = std::find(lines.begin(), lines.end(),
                             "Cannot host a versus game: the network service did not start.");
    EXPECT_NE(service, lines.end());
    EXPECT_LT(service, refused);
    EXPECT_NE(refused, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Created a Host, and became an authority."), 0);
    EXPECT_FALSE(Networking::getInstance().GetAuthority());
    EXPECT_FALSE(networking);
    EXPECT_EQ(echo.Requests(), 1);
    EXPECT_TRUE(WhiteTextIn(250, 280, 450, 295)) << "no \"Gamemode: Versus\"";
    EXPECT_FALSE(WhiteTextIn(250, 300, 450, 315)) << "\"Waiting for player...\" without a service";
    EXPECT_TRUE(TextIn(Color{230, 41, 55, 255}, 250, 300, 450, 315)) << "no word of the missing service";
    Frame(Input::kM);
    EXPECT_EQ(Menu()->page, 0);
}

TEST_F(MenuTest, EveryNewMenuStartsTheMusicFromTheBeginningAtFullVolume) {
    Enter();
    Frame(Input::kClickMultiplayer);
    for (int i = 0; i < 5; ++i) {
        Frame(Input::kNone);
        MixBlock();
    }
    LogMark mark;
    Enter();  // a new menu replaces the old one, as after game over
    EXPECT_TRUE(mark.Has("Entering Main Menu!"));
    for (int i = 0; i < 4; ++i) {
        Frame(Input::kNone);
        EXPECT_LT(VolumeError(MixBlock(), reference[i], 1.0f), 1e-4f) << "block " << i;
    }
}

}  // namespace
