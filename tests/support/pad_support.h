// pad_support.h -- a virtual gamepad for game tests (an SDL virtual pad
// through the layer's test hooks), plugged in for the object's lifetime.
//
//   VirtualPad pad;                                  // pad 0 once polled
//   pad.Hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);  // seen from the next Think on
//   pad.StickX(0.6f);
#pragma once

class VirtualPad {
public:
    VirtualPad();   // plugged in and polled, so IsGamepadAvailable is true at once
    ~VirtualPad();  // unplugged and polled
    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    bool ok() const { return handle >= 0; }
    void Hold(int button, bool down) const;  // press or release a raylib GAMEPAD_BUTTON_*
    void StickX(float x) const;              // left stick across, -1 (left) .. 1 (right)

private:
    int handle = -1;
};
