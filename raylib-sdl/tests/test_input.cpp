// test_input.cpp -- key and mouse state over frames, the pressed-key queue, and real X key events.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "layer_window_env.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override { TestReleaseAllInput(); }
    void TearDown() override { TestReleaseAllInput(); }
    static void NextFrame() {
        PresentFrame([] {});
    }
};

TEST_F(Input, HeldKeyIsPressedOnceAndDownEveryFrame) {
    TestKeyDown(KEY_SPACE);
    EXPECT_FALSE(IsKeyDown(KEY_SPACE)) << "seen before the next poll";
    NextFrame();
    EXPECT_TRUE(IsKeyPressed(KEY_SPACE));
    EXPECT_TRUE(IsKeyDown(KEY_SPACE));
    for (int frame = 0; frame < 5; ++frame) {
        NextFrame();
        EXPECT_FALSE(IsKeyPressed(KEY_SPACE)) << "frame " << frame;
        EXPECT_TRUE(IsKeyDown(KEY_SPACE)) << "frame " << frame;
    }
    TestKeyUp(KEY_SPACE);
    NextFrame();
    EXPECT_TRUE(IsKeyReleased(KEY_SPACE));
    EXPECT_TRUE(IsKeyUp(KEY_SPACE));
    NextFrame();
    EXPECT_FALSE(IsKeyReleased(KEY_SPACE));
}

TEST_F(Input, KeyPressedQueueDrainsInOrder) {
    for (int key : {KEY_A, KEY_B, KEY_ENTER}) TestKeyDown(key);
    TestPollInput();
    EXPECT_EQ(GetKeyPressed(), KEY_A);
    EXPECT_EQ(GetKeyPressed(), KEY_B);
    EXPECT_EQ(GetKeyPressed(), KEY_ENTER);
    EXPECT_EQ(GetKeyPressed(), 0);
    EXPECT_EQ(GetKeyPressed(), 0);
    TestPollInput();  // still held, but not pressed again
    EXPECT_EQ(GetKeyPressed(), 0);
}

TEST_F(Input, UndrainedQueueEmptiesAtTheNextFrame) {
    TestKeyDown(KEY_Z);
    TestPollInput();
    TestPollInput();
    EXPECT_EQ(GetKeyPressed(), 0);
}

TEST_F(Input, MouseButtonIsPressedOnThePressFrameOnly) {
    TestMouseMove(123, 456);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    NextFrame();
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(GetMouseX(), 123);
    EXPECT_EQ(GetMouseY(), 456);
    NextFrame();
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    NextFrame();
    EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
}

TEST_F(Input, RightAndMiddleButtonsKeepRaylibNumbers) {
    for (int button : {MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE}) {
        TestMouseButton(button, true);
        TestPollInput();
        EXPECT_TRUE(IsMouseButtonPressed(button)) << button;
        EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT)) << button;
        TestMouseButton(button, false);
        TestPollInput();
    }
}

TEST_F(Input, MousePositionFollowsMoves) {
    TestMouseMove(10, 20);
    TestMouseMove(700, 500);
    TestPollInput();
    Vector2 p = GetMousePosition();
    EXPECT_FLOAT_EQ(p.x, 700.0f);
    EXPECT_FLOAT_EQ(p.y, 500.0f);
}

TEST_F(Input, OutOfRangeKeysAndButtonsAreNeverDown) {
    for (int key : {-1, 0, 511, 512, 100000}) {
        EXPECT_FALSE(IsKeyDown(key)) << key;
        EXPECT_FALSE(IsKeyPressed(key)) << key;
        EXPECT_TRUE(IsKeyUp(key)) << key;
    }
    for (int button : {-1, 3, 99}) EXPECT_FALSE(IsMouseButtonDown(button)) << button;
}

// Real key events from the X server, so the scancode mapping is checked
// against actual keys rather than against its own inverse.
struct XKey {
    const char *keysym;
    int key;
};

const XKey kXKeys[] = {
    {"a", KEY_A},
    {"z", KEY_Z},
    {"0", KEY_ZERO},
    {"9", KEY_NINE},
    {"space", KEY_SPACE},
    {"Return", KEY_ENTER},
    {"KP_Enter", KEY_KP_ENTER},
    {"Alt_L", KEY_LEFT_ALT},
    {"Alt_R", KEY_RIGHT_ALT},
    {"Shift_L", KEY_LEFT_SHIFT},
    {"Shift_R", KEY_RIGHT_SHIFT},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"Up", KEY_UP},
    {"Down", KEY_DOWN},
    {"F1", KEY_F1},
    {"F12", KEY_F12},
    {"Control_L", KEY_LEFT_CONTROL},
    {"BackSpace", KEY_BACKSPACE},
};

bool HaveXdotool() { return std::system("xdotool version >/dev/null 2>&1") == 0; }

bool Xdotool(const std::string &args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// The X server delivers asynchronously: poll (bounded) until the state shows.
bool WaitForKey(int key, bool down, double seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        TestPollInput();
        if (IsKeyDown(key) == down) return true;
        WaitTime(0.01);
    }
    return false;
}

// Sends `action` (keydown or keyup) and waits for its effect. Another program's
// window appearing on the shared display takes the focus, and losing the focus
// releases every held key; so a press that does not show is sent again, up to
// three times.
bool SendAndWait(const std::string &window, const char *action, const XKey &k, bool down) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Xdotool(std::string(action) + " --window " + window + " " + k.keysym)) return false;
        if (WaitForKey(k.key, down, 0.7)) return true;
    }
    return false;
}

// Other test programs may share the X display and take the focus at any time,
// so the keys are sent to this program's own window (found by its process id)
// rather than to whichever window has the focus.
std::string OwnWindow() {
    std::string command = "xdotool search --pid " + std::to_string(getpid()) + " 2>/dev/null";
    std::string id;
    if (FILE *p = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, p)) id = line;
        pclose(p);
    }
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

TEST_F(Input, RealXKeysMapToRaylibCodes) {
    if (!HaveXdotool()) GTEST_SKIP() << "xdotool not installed";
    TestUseRealClock();  // WaitTime must really wait for the X server here
    std::string window = OwnWindow();
    ASSERT_NE(window, "") << "own window not found";
    for (const XKey &k : kXKeys) {
        EXPECT_TRUE(SendAndWait(window, "keydown", k, true)) << k.keysym << " should be raylib key " << k.key;
        EXPECT_TRUE(SendAndWait(window, "keyup", k, false)) << k.keysym;
    }
    TestUseManualClock(1.0 / 60.0);
}

}  // namespace
