// gamepad.cpp -- gamepads on SDL's game controller API, in raylib's numbering,
// plus virtual pads for tests.
//
// SDL brings every pad it knows (its built-in mapping database, the
// SDL_GAMECONTROLLERCONFIG variable, and lines given to SetGamepadMappings)
// onto one Xbox-shaped layout; raylib numbers the same buttons by where they
// sit. Pad state is kept from SDL's events in the same poll as the keyboard,
// so a pad and a key pressed together are seen in the same frame.
#include <raylib_testhooks.h>

#include <cstring>
#include <string>

#include "config.h"
#include "internal.h"
#include "platform.h"

namespace {

constexpr int kButtonCount = GAMEPAD_BUTTON_RIGHT_THUMB + 1;
constexpr int kAxisCount = GAMEPAD_AXIS_RIGHT_TRIGGER + 1;

// SDL and raylib list the six axes in the same order.
static_assert(int(SDL_CONTROLLER_AXIS_LEFTX) == int(GAMEPAD_AXIS_LEFT_X) &&
                  int(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) == int(GAMEPAD_AXIS_RIGHT_TRIGGER) &&
                  int(SDL_CONTROLLER_AXIS_MAX) == kAxisCount,
              "axis order");

struct Pad {
    SDL_GameController *controller = nullptr;  // null: the number is free
    SDL_JoystickID id = -1;
    rlsdl::ButtonStates<kButtonCount> buttons;
    float axes[kAxisCount] = {0.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f};  // triggers rest at -1
};

struct TestPad {
    SDL_Joystick *joystick = nullptr;  // null: the handle is free
    char guid[33] = {};
};

struct Pads {
    bool started = false;
    Pad pad[RLSDL_MAX_GAMEPADS];
    int lastButton = GAMEPAD_BUTTON_UNKNOWN;
    int lastPad = -1;
    TestPad testPad[RLSDL_MAX_TEST_PADS];
};

Pads &P() {
    static Pads pads;
    return pads;
}

bool Available(int gamepad) {
    return gamepad >= 0 && gamepad < RLSDL_MAX_GAMEPADS && P().pad[gamepad].controller;
}
bool ValidButton(int button) { return button > GAMEPAD_BUTTON_UNKNOWN && button < kButtonCount; }
bool IsTrigger(int axis) { return axis == GAMEPAD_AXIS_LEFT_TRIGGER || axis == GAMEPAD_AXIS_RIGHT_TRIGGER; }

// SDL's Xbox names to raylib's positions; misc, paddles and touchpad have none.
constexpr rlsdl::CodePair kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GAMEPAD_BUTTON_RIGHT_FACE_DOWN},
    {SDL_CONTROLLER_BUTTON_B, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT},
    {SDL_CONTROLLER_BUTTON_X, GAMEPAD_BUTTON_RIGHT_FACE_LEFT},
    {SDL_CONTROLLER_BUTTON_Y, GAMEPAD_BUTTON_RIGHT_FACE_UP},
    {SDL_CONTROLLER_BUTTON_BACK, GAMEPAD_BUTTON_MIDDLE_LEFT},
    {SDL_CONTROLLER_BUTTON_GUIDE, GAMEPAD_BUTTON_MIDDLE},
    {SDL_CONTROLLER_BUTTON_START, GAMEPAD_BUTTON_MIDDLE_RIGHT},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GAMEPAD_BUTTON_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GAMEPAD_BUTTON_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GAMEPAD_BUTTON_LEFT_TRIGGER_1},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GAMEPAD_BUTTON_RIGHT_TRIGGER_1},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GAMEPAD_BUTTON_LEFT_FACE_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GAMEPAD_BUTTON_LEFT_FACE_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GAMEPAD_BUTTON_LEFT_FACE_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GAMEPAD_BUTTON_LEFT_FACE_LEFT},
};

int ButtonFromSdl(int button) { return rlsdl::RaylibCode(kButtons, button, GAMEPAD_BUTTON_UNKNOWN); }

// Sticks -32768..32767 and triggers 0..32767, both to -1..1 as raylib gives them.
float AxisFromSdl(int axis, Sint16 value) {
    if (IsTrigger(axis)) return static_cast<float>(value) / 32767.0f * 2.0f - 1.0f;
    float v = static_cast<float>(value) / 32767.0f;
    return v < -1.0f ? -1.0f : v;
}

int SlotOf(SDL_JoystickID id) {
    for (int i = 0; i < RLSDL_MAX_GAMEPADS; ++i) {
        if (P().pad[i].controller && P().pad[i].id == id) return i;
    }
    return -1;
}

int FreeSlot() {
    for (int i = 0; i < RLSDL_MAX_GAMEPADS; ++i) {
        if (!P().pad[i].controller) return i;
    }
    return -1;
}

void SetButton(int slot, int button, bool down) {
    Pad &pad = P().pad[slot];
    if (down && !pad.buttons.Down(button)) {
        P().lastButton = button;
        P().lastPad = slot;
    }
    pad.buttons.Set(button, down);
}

// A trigger pulled past its middle also counts as its button, as in raylib.
void SetAxis(int slot, int axis, Sint16 value) {
    if (axis < 0 || axis >= kAxisCount) return;
    float v = AxisFromSdl(axis, value);
    P().pad[slot].axes[axis] = v;
    if (axis == GAMEPAD_AXIS_LEFT_TRIGGER) SetButton(slot, GAMEPAD_BUTTON_LEFT_TRIGGER_2, v > 0.0f);
    if (axis == GAMEPAD_AXIS_RIGHT_TRIGGER) SetButton(slot, GAMEPAD_BUTTON_RIGHT_TRIGGER_2, v > 0.0f);
}

// A pad starts from what it reports now; later changes come as events.
void ReadWholePad(int slot) {
    SDL_GameController *c = P().pad[slot].controller;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        int button = ButtonFromSdl(b);
        if (button != GAMEPAD_BUTTON_UNKNOWN) {
            SetButton(slot, button, SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)));
        }
    }
    for (int a = 0; a < kAxisCount; ++a) {
        SetAxis(slot, a, SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)));
    }
}

// Joysticks SDL has no mapping for are not pads; they become pads once a
// mapping for them arrives.
void OpenPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || SlotOf(id) >= 0 || !SDL_IsGameController(deviceIndex)) return;
    int slot = FreeSlot();
    if (slot < 0) {
        rlsdl::Warn("GAMEPAD: four pads in use, ignoring \"%s\"",
                    SDL_GameControllerNameForIndex(deviceIndex));
        return;
    }
    SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        rlsdl::Warn("GAMEPAD: could not open a pad: %s", SDL_GetError());
        return;
    }
    P().pad[slot] = Pad{};
    P().pad[slot].controller = controller;
    P().pad[slot].id = id;
    ReadWholePad(slot);
}

void ClosePad(int slot) {
    SDL_GameControllerClose(P().pad[slot].controller);
    P().pad[slot] = Pad{};
    if (P().lastPad == slot) {
        P().lastButton = GAMEPAD_BUTTON_UNKNOWN;
        P().lastPad = -1;
    }
}

// SDL re-maps pads that are open, but a joystick that a new mapping turns into
// a pad sends no event of its own.
void OpenNewlyMappedPads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

bool AddMappingLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') return true;
    if (SDL_GameControllerAddMapping(line.c_str()) >= 0) return true;
    rlsdl::Warn("GAMEPAD: mapping not taken (%s): %.60s", SDL_GetError(), line.c_str());
    return false;
}

TestPad *FindTestPad(int handle) {
    if (handle < 0 || handle >= RLSDL_MAX_TEST_PADS || !P().testPad[handle].joystick) return nullptr;
    return &P().testPad[handle];
}

void DetachTestPad(TestPad &pad) {
    SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
    SDL_JoystickClose(pad.joystick);
    pad = TestPad{};
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

// raylib's button to the SDL button a virtual pad carries at the same index.
int SdlButtonFor(int button) { return rlsdl::SdlCode(kButtons, button, -1); }

}  // namespace

namespace rlsdl {

void GamepadsStart() {
    // raylib reads pads whichever window has the focus; SDL by default drops
    // presses while its window has none.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // By position, as raylib numbers them: the bottom face button is A on a
    // Nintendo pad too, where SDL would otherwise follow the printed labels.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Warn("GAMEPAD: no gamepads: %s", SDL_GetError());
        return;
    }
    P().started = true;
}

void GamepadsStop() {
    if (!P().started) return;
    for (int i = 0; i < RLSDL_MAX_GAMEPADS; ++i) {
        if (P().pad[i].controller) ClosePad(i);
    }
    for (TestPad &pad : P().testPad) {
        if (pad.joystick) DetachTestPad(pad);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    P() = Pads{};
}

void GamepadsNewFrame() {
    for (Pad &pad : P().pad) pad.buttons.NewFrame();
    // Where a stick's first move sends no event (platform.h).
    if (!PlatformPadAxesNeedReading()) return;
    for (int slot = 0; slot < RLSDL_MAX_GAMEPADS; ++slot) {
        SDL_GameController *c = P().pad[slot].controller;
        if (c == nullptr) continue;
        for (int a = 0; a < kAxisCount; ++a) {
            SetAxis(slot, a, SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)));
        }
    }
}

void GamepadHandleEvent(const SDL_Event &e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);  // a device index
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            int slot = SlotOf(e.cdevice.which);  // an instance id
            if (slot >= 0) ClosePad(slot);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int slot = SlotOf(e.cbutton.which);
            int button = ButtonFromSdl(e.cbutton.button);
            if (slot >= 0 && button != GAMEPAD_BUTTON_UNKNOWN) {
                SetButton(slot, button, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int slot = SlotOf(e.caxis.which);
            if (slot >= 0) SetAxis(slot, e.caxis.axis, e.caxis.value);
            break;
        }
        default:
            break;
    }
}

}  // namespace rlsdl

extern "C" {

bool IsGamepadAvailable(int gamepad) { return Available(gamepad); }

const char *GetGamepadName(int gamepad) {
    if (!Available(gamepad)) return "";
    // The device's own name, as raylib gives it, not the mapping's.
    const char *name = SDL_JoystickName(SDL_GameControllerGetJoystick(P().pad[gamepad].controller));
    return name ? name : "";
}

bool IsGamepadButtonDown(int gamepad, int button) {
    return Available(gamepad) && ValidButton(button) && P().pad[gamepad].buttons.Down(button);
}

bool IsGamepadButtonUp(int gamepad, int button) { return !IsGamepadButtonDown(gamepad, button); }

bool IsGamepadButtonPressed(int gamepad, int button) {
    return Available(gamepad) && ValidButton(button) && P().pad[gamepad].buttons.Pressed(button);
}

bool IsGamepadButtonReleased(int gamepad, int button) {
    return Available(gamepad) && ValidButton(button) && P().pad[gamepad].buttons.Released(button);
}

int GetGamepadButtonPressed(void) {
    return IsGamepadButtonDown(P().lastPad, P().lastButton) ? P().lastButton : GAMEPAD_BUTTON_UNKNOWN;
}

int GetGamepadAxisCount(int gamepad) { return Available(gamepad) ? kAxisCount : 0; }

float GetGamepadAxisMovement(int gamepad, int axis) {
    if (!Available(gamepad) || axis < 0 || axis >= kAxisCount) return 0.0f;
    return P().pad[gamepad].axes[axis];
}

int SetGamepadMappings(const char *mappings) {
    if (!P().started || mappings == nullptr) return 0;
    bool allTaken = true;
    const char *line = mappings;
    while (*line != '\0') {
        const char *end = std::strchr(line, '\n');
        size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        allTaken = AddMappingLine(std::string(line, length)) && allTaken;
        line += end ? length + 1 : length;
    }
    OpenNewlyMappedPads();
    return allTaken ? 1 : 0;
}

// A virtual pad carries SDL's buttons and axes in SDL's order; attached as a
// game controller, SDL maps them one to one, otherwise it is a plain joystick
// until a mapping names it.
int TestPadAttach(const char *name, bool mapped) {
    if (!P().started) return -1;
    int handle = 0;
    while (handle < RLSDL_MAX_TEST_PADS && P().testPad[handle].joystick) ++handle;
    if (handle == RLSDL_MAX_TEST_PADS) return -1;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // SDL matches mapping lines to a joystick without USB ids by nothing but a
    // name checksum, which it then refuses; ids of pid.codes' test range do.
    desc.vendor_id = 0x1209;
    desc.product_id = 0x0001;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    SDL_Joystick *joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    P().testPad[handle].joystick = joystick;
    for (int trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        SDL_JoystickSetVirtualAxis(joystick, trigger, SDL_JOYSTICK_AXIS_MIN);  // at rest, mapped or not
    }
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), P().testPad[handle].guid,
                              sizeof P().testPad[handle].guid);
    return handle;
}

void TestPadDetach(int handle) {
    if (TestPad *pad = FindTestPad(handle)) DetachTestPad(*pad);
}

// The second trigger buttons exist only as their triggers, pulled or let go.
void TestPadButton(int handle, int button, bool down) {
    TestPad *pad = FindTestPad(handle);
    if (!pad || !ValidButton(button)) return;
    if (button == GAMEPAD_BUTTON_LEFT_TRIGGER_2 || button == GAMEPAD_BUTTON_RIGHT_TRIGGER_2) {
        int axis =
            button == GAMEPAD_BUTTON_LEFT_TRIGGER_2 ? GAMEPAD_AXIS_LEFT_TRIGGER : GAMEPAD_AXIS_RIGHT_TRIGGER;
        TestPadAxis(handle, axis, down ? 1.0f : -1.0f);
        return;
    }
    SDL_JoystickSetVirtualButton(pad->joystick, SdlButtonFor(button), down ? SDL_PRESSED : SDL_RELEASED);
}

// The raw value spans the joystick's whole range for triggers too: SDL's
// mapping turns -32768..32767 into a trigger's 0..32767.
void TestPadAxis(int handle, int axis, float value) {
    TestPad *pad = FindTestPad(handle);
    if (!pad || axis < 0 || axis >= kAxisCount) return;
    float v = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    Sint16 raw = v <= -1.0f ? SDL_JOYSTICK_AXIS_MIN : static_cast<Sint16>(v * SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(pad->joystick, axis, raw);
}

const char *TestPadGuid(int handle) {
    TestPad *pad = FindTestPad(handle);
    return pad ? pad->guid : "";
}

}  // extern "C"
