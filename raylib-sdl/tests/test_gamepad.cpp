// test_gamepad.cpp -- gamepads: raylib's button and axis numbers for SDL's
// controller layout, pad numbers over plugging and unplugging, and mapping
// lines that turn a plain joystick into a pad.
//
// The numbering is checked against SDL's own names: those cases drive the
// virtual pads through SDL directly, so the layer's table is never checked
// against its own inverse.
#include <SDL.h>

#include <string>
#include <vector>

#include "layer_window_env.h"

namespace {

// ButtonsDown scans this range with both ends included, so it relies on raylib's button numbers
// running without gaps from the first to the last. GAMEPAD_BUTTON_UNKNOWN lies below it and is not
// scanned.
constexpr int kFirstButton = GAMEPAD_BUTTON_LEFT_FACE_UP;
constexpr int kLastButton = GAMEPAD_BUTTON_RIGHT_THUMB;

// An empty frame is enough to make the layer take in what changed on the pads. Each test changes a
// pad, calls this, then asks; without the call the queries would still answer for the frame
// before.
void NextFrame() {
    PresentFrame([] {});
}

// A test pad (the hooks plug it in) driven in SDL's own terms: its buttons
// and axes carry SDL's numbers.
class SdlStick {
public:
    // The hook's handle is not used as an SDL device index, so the joystick is looked up by name
    // among those SDL lists. Give each pad a name no other connected joystick has. If attaching
    // fails (negative handle) or no name matches, stick stays null and ok() is false.
    SdlStick(const char *name, bool mapped) : handle(TestPadAttach(name, mapped)) {
        for (int i = 0; handle >= 0 && i < SDL_NumJoysticks(); ++i) {
            if (std::string(SDL_JoystickNameForIndex(i)) == name) stick = SDL_JoystickOpen(i);
        }
    }
    // The joystick is closed before its device is detached. A stick local to a test body is
    // destroyed before the fixture's TearDown, whose frame then lets the layer see the pad go.
    ~SdlStick() {
        if (stick) SDL_JoystickClose(stick);
        TestPadDetach(handle);
    }
    // Assert this before calling Button or Axis, which hand stick to SDL unchecked.
    bool ok() const { return stick != nullptr; }
    void Button(int index, bool down) { SDL_JoystickSetVirtualButton(stick, index, down ? 1 : 0); }
    void Axis(int index, Sint16 value) { SDL_JoystickSetVirtualAxis(stick, index, value); }
    // Goes through the hook's handle, not through stick; the mapping test needs it to address a
    // line to this very device.
    std::string Guid() const { return TestPadGuid(handle); }

private:
    int handle;
    SDL_Joystick *stick = nullptr;
};

// The buttons of pad 0 that read as down.
std::vector<int> ButtonsDown() {
    // The result is in ascending order. Comparing the whole list with one expected button also
    // proves that no other button went down with it.
    std::vector<int> down;
    for (int b = kFirstButton; b <= kLastButton; ++b) {
        if (IsGamepadButtonDown(0, b)) down.push_back(b);
    }
    return down;
}

class Gamepad : public ::testing::Test {
protected:
    void TearDown() override {
        // Handles a test has already detached are still in the list, so TestPadDetach is called a
        // second time for them. The frame afterwards shows the layer the removals before the next
        // test starts.
        for (int handle : handles) TestPadDetach(handle);
        NextFrame();
    }
    int Attach(const char *name) {
        int handle = TestPadAttach(name, true);
        // Only successful attachments are remembered for TearDown; the caller still gets the
        // negative handle and must check it.
        if (handle >= 0) handles.push_back(handle);
        return handle;
    }
    std::vector<int> handles;
};

TEST_F(Gamepad, WithoutAPadEveryAnswerIsEmpty) {
    NextFrame();
    // A number that can never be a pad, such as -1, must answer just like an empty slot. The name
    // is an empty string, not null, and "up" is true because nothing is down.
    for (int pad : {-1, 0, 1, 3, 4}) {
        EXPECT_FALSE(IsGamepadAvailable(pad)) << pad;
        EXPECT_STREQ(GetGamepadName(pad), "") << pad;
        EXPECT_EQ(GetGamepadAxisCount(pad), 0) << pad;
        EXPECT_EQ(GetGamepadAxisMovement(pad, GAMEPAD_AXIS_LEFT_X), 0.0f) << pad;
        EXPECT_FALSE(IsGamepadButtonDown(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) << pad;
        EXPECT_FALSE(IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) << pad;
        EXPECT_TRUE(IsGamepadButtonUp(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) << pad;
    }
    EXPECT_EQ(GetGamepadButtonPressed(), GAMEPAD_BUTTON_UNKNOWN);
}

struct Named {
    SDL_GameControllerButton sdl;
    int raylib;
};

// The pairs match by position, not by letter: SDL's A is the bottom face button. The second
// trigger buttons are absent because SDL reports triggers as axes; TriggersPastTheMiddleAreButtons
// covers them.
const Named kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GAMEPAD_BUTTON_LEFT_FACE_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GAMEPAD_BUTTON_LEFT_FACE_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GAMEPAD_BUTTON_LEFT_FACE_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GAMEPAD_BUTTON_LEFT_FACE_LEFT},
    {SDL_CONTROLLER_BUTTON_Y, GAMEPAD_BUTTON_RIGHT_FACE_UP},
    {SDL_CONTROLLER_BUTTON_B, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, GAMEPAD_BUTTON_RIGHT_FACE_DOWN},
    {SDL_CONTROLLER_BUTTON_X, GAMEPAD_BUTTON_RIGHT_FACE_LEFT},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GAMEPAD_BUTTON_LEFT_TRIGGER_1},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GAMEPAD_BUTTON_RIGHT_TRIGGER_1},
    {SDL_CONTROLLER_BUTTON_BACK, GAMEPAD_BUTTON_MIDDLE_LEFT},
    {SDL_CONTROLLER_BUTTON_GUIDE, GAMEPAD_BUTTON_MIDDLE},
    {SDL_CONTROLLER_BUTTON_START, GAMEPAD_BUTTON_MIDDLE_RIGHT},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GAMEPAD_BUTTON_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GAMEPAD_BUTTON_RIGHT_THUMB},
};

// SDL maps a virtual game controller's button i to its controller button i.
TEST_F(Gamepad, ButtonsTakeRaylibNumbersAndEdges) {
    SdlStick stick("Layout pad", true);
    ASSERT_TRUE(stick.ok()) << SDL_GetError();
    NextFrame();
    ASSERT_TRUE(IsGamepadAvailable(0));
    EXPECT_STREQ(GetGamepadName(0), "Layout pad");
    EXPECT_TRUE(ButtonsDown().empty());
    for (const Named &b : kButtons) {
        stick.Button(b.sdl, true);
        NextFrame();
        EXPECT_EQ(ButtonsDown(), std::vector<int>{b.raylib}) << "SDL button " << b.sdl;
        EXPECT_TRUE(IsGamepadButtonPressed(0, b.raylib)) << b.raylib;
        EXPECT_EQ(GetGamepadButtonPressed(), b.raylib);
        // A second frame with no change separates the edge from the level: "pressed" has to end
        // while "down" stays.
        NextFrame();
        EXPECT_FALSE(IsGamepadButtonPressed(0, b.raylib)) << "held: pressed once only";
        EXPECT_TRUE(IsGamepadButtonDown(0, b.raylib));
        // SDL holds back a guide release that comes sooner than 250 ms.
        if (b.sdl == SDL_CONTROLLER_BUTTON_GUIDE) SDL_Delay(300);
        stick.Button(b.sdl, false);
        NextFrame();
        EXPECT_TRUE(IsGamepadButtonReleased(0, b.raylib)) << b.raylib;
        EXPECT_TRUE(IsGamepadButtonUp(0, b.raylib));
        EXPECT_EQ(GetGamepadButtonPressed(), GAMEPAD_BUTTON_UNKNOWN);
        NextFrame();
        EXPECT_FALSE(IsGamepadButtonReleased(0, b.raylib));
    }
}

struct AxisCase {
    SDL_GameControllerAxis sdl;
    int raylib;
    Sint16 raw;  // the virtual joystick's value, whole range for triggers too
    float reads;
};

// Stick values divide out directly: 16384 of 32767 is about 0.5. SDL's controller axis for a
// trigger runs from 0 to 32767, so raw 0 is half pulled there and has to come out as 0.0, and raw
// -32768, fully released, as -1.0.
const AxisCase kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_AXIS_LEFT_X, -32768, -1.0f},
    {SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_AXIS_LEFT_X, 0, 0.0f},
    {SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_AXIS_LEFT_X, 16384, 0.5f},
    {SDL_CONTROLLER_AXIS_LEFTX, GAMEPAD_AXIS_LEFT_X, 32767, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, GAMEPAD_AXIS_LEFT_Y, 32767, 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, GAMEPAD_AXIS_RIGHT_X, -16384, -0.5f},
    {SDL_CONTROLLER_AXIS_RIGHTY, GAMEPAD_AXIS_RIGHT_Y, -32768, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GAMEPAD_AXIS_LEFT_TRIGGER, 32767, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GAMEPAD_AXIS_LEFT_TRIGGER, 0, 0.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GAMEPAD_AXIS_RIGHT_TRIGGER, 32767, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GAMEPAD_AXIS_RIGHT_TRIGGER, -32768, -1.0f},
};

TEST_F(Gamepad, AxesReadMinusOneToOneAndTriggersRestAtMinusOne) {
    SdlStick stick("Axis pad", true);
    ASSERT_TRUE(stick.ok()) << SDL_GetError();
    NextFrame();
    EXPECT_EQ(GetGamepadAxisCount(0), 6);
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), 0.0f);
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_TRIGGER), -1.0f);
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_RIGHT_TRIGGER), -1.0f);
    // Axes are not reset between rows. That does no harm, because each row sets the axis it then
    // reads.
    for (const AxisCase &a : kAxes) {
        stick.Axis(a.sdl, a.raw);
        NextFrame();
        EXPECT_NEAR(GetGamepadAxisMovement(0, a.raylib), a.reads, 0.001f)
            << "axis " << a.raylib << " raw " << a.raw;
    }
    // With six axes the valid numbers are 0 to 5, so these are the nearest ones outside on either
    // side.
    for (int axis : {-1, 6}) EXPECT_EQ(GetGamepadAxisMovement(0, axis), 0.0f);
}

// A trigger pulled past its middle is also the trigger's second button.
TEST_F(Gamepad, TriggersPastTheMiddleAreButtons) {
    SdlStick stick("Trigger pad", true);
    ASSERT_TRUE(stick.ok()) << SDL_GetError();
    NextFrame();
    const struct {
        SDL_GameControllerAxis axis;
        int button;
    } triggers[] = {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, GAMEPAD_BUTTON_LEFT_TRIGGER_2},
                    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GAMEPAD_BUTTON_RIGHT_TRIGGER_2}};
    for (const auto &t : triggers) {
        stick.Axis(t.axis, -8000);  // a quarter pulled
        NextFrame();
        EXPECT_TRUE(ButtonsDown().empty()) << t.button;
        stick.Axis(t.axis, 8000);  // three quarters
        NextFrame();
        EXPECT_EQ(ButtonsDown(), std::vector<int>{t.button});
        EXPECT_TRUE(IsGamepadButtonPressed(0, t.button));
        // The minimum is the trigger's rest position; 0 would leave it half pulled. Letting go
        // here also keeps this button out of the next trigger's checks.
        stick.Axis(t.axis, SDL_JOYSTICK_AXIS_MIN);
        NextFrame();
        EXPECT_TRUE(IsGamepadButtonReleased(0, t.button));
    }
}

// Pads keep their numbers while plugged in; a new pad takes the lowest free one.
TEST_F(Gamepad, PadsAreNumberedAsPluggedAndComeAndGo) {
    const int a = Attach("Pad A");
    const int b = Attach("Pad B");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    NextFrame();
    EXPECT_STREQ(GetGamepadName(0), "Pad A");
    EXPECT_STREQ(GetGamepadName(1), "Pad B");
    EXPECT_FALSE(IsGamepadAvailable(2));

    // These hooks take raylib's numbers, unlike SdlStick. One pad gets a button and the other an
    // axis, so state leaking between pads would show.
    TestPadButton(a, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
    TestPadAxis(b, GAMEPAD_AXIS_LEFT_X, -1.0f);
    NextFrame();
    EXPECT_TRUE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_FALSE(IsGamepadButtonDown(1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_EQ(GetGamepadAxisMovement(1, GAMEPAD_AXIS_LEFT_X), -1.0f);
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), 0.0f);

    TestPadDetach(a);  // unplugged with its button held
    NextFrame();
    EXPECT_FALSE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_EQ(GetGamepadButtonPressed(), GAMEPAD_BUTTON_UNKNOWN);
    EXPECT_STREQ(GetGamepadName(1), "Pad B");
    EXPECT_EQ(GetGamepadAxisMovement(1, GAMEPAD_AXIS_LEFT_X), -1.0f);

    // Slot 0 is free again while Pad B holds 1, so Pad C lands where Pad A was unplugged with its
    // button down.
    const int c = Attach("Pad C");
    NextFrame();
    EXPECT_STREQ(GetGamepadName(0), "Pad C");
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) << "a fresh pad starts at rest";
    TestPadDetach(b);
    TestPadDetach(c);
    NextFrame();
    EXPECT_FALSE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadAvailable(1));
}

TEST_F(Gamepad, MappingLinesTurnAPlainJoystickIntoAPad) {
    SdlStick stick("Plain stick", false);
    ASSERT_TRUE(stick.ok()) << SDL_GetError();
    NextFrame();
    EXPECT_FALSE(IsGamepadAvailable(0)) << "SDL has no mapping for it yet";

    // Its bottom face button is wired to joystick button 3, its stick to axis 1.
    const std::string mappings = "# a comment line\n" + stick.Guid() + ",Mapped stick,a:b3,leftx:a1,\r\n";
    // The result counts accepted mappings: the comment line adds nothing, and the trailing comma
    // and the CR LF ending do not spoil the line.
    EXPECT_EQ(SetGamepadMappings(mappings.c_str()), 1);
    NextFrame();
    ASSERT_TRUE(IsGamepadAvailable(0));
    EXPECT_STREQ(GetGamepadName(0), "Plain stick") << "the device's name, not the mapping's";
    // In SDL's own controller order button 3 is Y and axis 1 is the left stick's vertical. Reading
    // the bottom face button and the horizontal axis therefore proves that the mapping was
    // applied.
    stick.Button(3, true);
    stick.Axis(1, 32767);
    NextFrame();
    EXPECT_EQ(ButtonsDown(), std::vector<int>{GAMEPAD_BUTTON_RIGHT_FACE_DOWN});
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), 1.0f);

    EXPECT_EQ(SetGamepadMappings("not a mapping\n"), 0);
    EXPECT_EQ(SetGamepadMappings(nullptr), 0);
    EXPECT_TRUE(IsGamepadAvailable(0)) << "a bad line changes nothing";
}

}  // namespace
