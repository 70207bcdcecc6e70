// Controls.cpp -- the keyboard and gamepad readings behind Controls.h.
#include "app/Controls.h"

#include <raylib.h>

namespace {

constexpr int kMaxPads = 4;  // raylib's pad numbers run 0..3
// FireHeld loops over this table and the next, so a new fire input needs only an entry here.
const int kFireKeys[] = {KEY_SPACE, KEY_UP, KEY_W, KEY_LEFT_SHIFT, KEY_RIGHT_SHIFT};
const int kPadFireButtons[] = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_TRIGGER_1};

// True when `test` holds for some plugged-in pad.
template <typename PadTest>
bool AnyPad(PadTest test) {
    // The availability check comes first, so `test` runs only on plugged-in pads; the first pad
    // that passes ends the search.
    for (int pad = 0; pad < kMaxPads; ++pad) {
        if (IsGamepadAvailable(pad) && test(pad)) return true;
    }
    return false;
}

float StickX(int pad) { return GetGamepadAxisMovement(pad, GAMEPAD_AXIS_LEFT_X); }

}  // namespace

namespace Controls {

bool RightHeld() {
    return IsKeyDown(KEY_RIGHT) || IsKeyDown(KEY_D) || AnyPad([](int pad) {
               return IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_RIGHT) ||
                      StickX(pad) > kStickDeadZone;
           });
}

// Independent of RightHeld: opposite inputs, even from two pads, can make both true, and
// Player::Move then applies both steps. The comparison is strict, so a stick at exactly -0.25 does
// not steer, while -0.3 does.
bool LeftHeld() {
    return IsKeyDown(KEY_LEFT) || IsKeyDown(KEY_A) || AnyPad([](int pad) {
               return IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_LEFT) ||
                      StickX(pad) < -kStickDeadZone;
           });
}

bool FireHeld() {
    for (int key : kFireKeys) {
        if (IsKeyDown(key)) return true;
    }
    return AnyPad([](int pad) {
        for (int button : kPadFireButtons) {
            if (IsGamepadButtonDown(pad, button)) return true;
        }
        return false;
    });
}

bool StartPressed() { return IsKeyPressed(KEY_ENTER) || PadConfirmPressed(); }

bool PadConfirmPressed() {
    return AnyPad([](int pad) { return IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN); });
}

bool AnyPadButtonPressed() {
    return AnyPad([](int pad) {
        // Walks raylib's consecutive button numbers from the first real button to the last;
        // starting at LEFT_FACE_UP skips the UNKNOWN value 0.
        for (int button = GAMEPAD_BUTTON_LEFT_FACE_UP; button <= GAMEPAD_BUTTON_RIGHT_THUMB; ++button) {
            if (IsGamepadButtonPressed(pad, button)) return true;
        }
        return false;
    });
}

}  // namespace Controls
