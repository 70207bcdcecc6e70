// input.cpp -- keyboard and mouse state built from SDL events, plus injected test input.
// Every SDL event passes through here; gamepad events go on to gamepad.cpp.
#include <raylib_testhooks.h>

#include "config.h"
#include "internal.h"

namespace {

constexpr int kMouseButtonCount = 3;
// Mouse id carried by injected mouse events, so they can be told from real ones.
constexpr Uint32 kInjectedMouse = 0x7E570001u;

struct InputState {
    rlsdl::ButtonStates<RLSDL_MAX_KEYS> keys;
    int queue[RLSDL_KEY_QUEUE_SIZE] = {};
    int queueCount = 0;
    int queueRead = 0;
    rlsdl::ButtonStates<kMouseButtonCount> buttons;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    // Once a test injects mouse input, the real pointer is ignored: the X
    // server reports it whenever a window is mapped under it or loses it
    // (the window's own first frames, other test programs on the same
    // display), which would overwrite the injected position at random.
    bool injectedMouse = false;
};

InputState &In() {
    static InputState state;
    return state;
}

bool ValidKey(int key) { return key > 0 && key < RLSDL_MAX_KEYS; }
bool ValidMouseButton(int button) { return button >= 0 && button < kMouseButtonCount; }

// SDL numbers buttons left 1, middle 2, right 3; raylib left 0, right 1, middle 2.
constexpr rlsdl::CodePair kMouseButtons[] = {
    {SDL_BUTTON_LEFT, MOUSE_BUTTON_LEFT},
    {SDL_BUTTON_RIGHT, MOUSE_BUTTON_RIGHT},
    {SDL_BUTTON_MIDDLE, MOUSE_BUTTON_MIDDLE},
};

int ButtonFromSdl(Uint8 button) { return rlsdl::RaylibCode(kMouseButtons, button, -1); }
Uint8 SdlFromButton(int button) {
    return static_cast<Uint8>(rlsdl::SdlCode(kMouseButtons, button, SDL_BUTTON_LEFT));
}

void OnKey(const SDL_KeyboardEvent &e, bool down) {
    InputState &in = In();
    int key = rlsdl::KeyFromScancode(e.keysym.scancode);
    if (!ValidKey(key)) return;
    in.keys.Set(key, down);
    if (!down || e.repeat) return;
    if (in.queueCount < RLSDL_KEY_QUEUE_SIZE) in.queue[in.queueCount++] = key;
    if (key == rlsdl::Win().exitKey) rlsdl::Win().closeRequested = true;
}

bool Ignored(Uint32 mouseId) { return In().injectedMouse && mouseId != kInjectedMouse; }

void OnMotion(const SDL_MouseMotionEvent &e) {
    if (Ignored(e.which)) return;
    In().mouseX = static_cast<float>(e.x);
    In().mouseY = static_cast<float>(e.y);
}

void OnButton(const SDL_MouseButtonEvent &e, bool down) {
    if (Ignored(e.which)) return;
    int button = ButtonFromSdl(e.button);
    if (ValidMouseButton(button)) In().buttons.Set(button, down);
}

void OnWindow(const SDL_WindowEvent &e) {
    rlsdl::Window &w = rlsdl::Win();
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            w.closeRequested = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            w.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            w.minimised = false;
            break;
        default:
            break;
    }
}

Uint32 WindowId() { return rlsdl::Win().window ? SDL_GetWindowID(rlsdl::Win().window) : 0; }

void PushKey(int key, bool down) {
    SDL_Scancode code = rlsdl::ScancodeFromKey(key);
    if (!rlsdl::Ready() || code == SDL_SCANCODE_UNKNOWN) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}

}  // namespace

namespace rlsdl {

void InputNewFrame() {
    InputState &in = In();
    in.keys.NewFrame();
    in.buttons.NewFrame();
    in.queueCount = 0;
    in.queueRead = 0;
    GamepadsNewFrame();
}

void InputHandleEvent(const SDL_Event &e) {
    switch (e.type) {
        case SDL_QUIT:
            Win().closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            OnWindow(e.window);
            break;
        case SDL_KEYDOWN:
            OnKey(e.key, true);
            break;
        case SDL_KEYUP:
            OnKey(e.key, false);
            break;
        case SDL_MOUSEMOTION:
            OnMotion(e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            OnButton(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            OnButton(e.button, false);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            GamepadHandleEvent(e);
            break;
        default:
            break;
    }
}

void PollEvents() {
    InputNewFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) InputHandleEvent(e);
}

void InputReset() {
    InputState &in = In();
    InputState fresh;
    fresh.mouseX = in.mouseX;
    fresh.mouseY = in.mouseY;
    fresh.injectedMouse = in.injectedMouse;
    in = fresh;
}

}  // namespace rlsdl

extern "C" {

bool IsKeyDown(int key) { return ValidKey(key) && In().keys.Down(key); }
bool IsKeyUp(int key) { return !IsKeyDown(key); }
bool IsKeyPressed(int key) { return ValidKey(key) && In().keys.Pressed(key); }
bool IsKeyReleased(int key) { return ValidKey(key) && In().keys.Released(key); }

int GetKeyPressed(void) {
    InputState &in = In();
    return in.queueRead < in.queueCount ? in.queue[in.queueRead++] : 0;
}

bool IsMouseButtonDown(int button) { return ValidMouseButton(button) && In().buttons.Down(button); }
bool IsMouseButtonPressed(int button) { return ValidMouseButton(button) && In().buttons.Pressed(button); }
bool IsMouseButtonReleased(int button) { return ValidMouseButton(button) && In().buttons.Released(button); }

Vector2 GetMousePosition(void) { return Vector2{In().mouseX, In().mouseY}; }
int GetMouseX(void) { return static_cast<int>(In().mouseX); }
int GetMouseY(void) { return static_cast<int>(In().mouseY); }

void TestKeyDown(int key) { PushKey(key, true); }
void TestKeyUp(int key) { PushKey(key, false); }

// Pushed events pass SDL's renderer watcher like real ones, so in fullscreen
// window pixels are mapped into drawing pixels the same way.
void TestMouseMove(int x, int y) {
    if (!rlsdl::Ready()) return;
    SDL_Event e;
    In().injectedMouse = true;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.which = kInjectedMouse;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void TestMouseButton(int button, bool down) {
    if (!rlsdl::Ready() || !ValidMouseButton(button)) return;
    SDL_Event e;
    In().injectedMouse = true;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.which = kInjectedMouse;
    e.button.button = SdlFromButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(In().mouseX);
    e.button.y = static_cast<int>(In().mouseY);
    SDL_PushEvent(&e);
}

void TestPollInput(void) {
    if (rlsdl::Ready()) rlsdl::PollEvents();
}

// Immediate, and it drops key and mouse events still queued, so the next test
// starts from a keyboard and mouse at rest.
void TestReleaseAllInput(void) {
    if (rlsdl::Ready()) SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    rlsdl::InputReset();
}

}  // extern "C"
