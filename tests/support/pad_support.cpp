// pad_support.cpp -- VirtualPad on the layer's virtual-pad hooks.
#include "pad_support.h"

#include <raylib.h>
#include <raylib_testhooks.h>

VirtualPad::VirtualPad() : handle(TestPadAttach("Vexmora test pad", true)) { TestPollInput(); }

VirtualPad::~VirtualPad() {
    TestPadDetach(handle);
    TestPollInput();
}

void VirtualPad::Hold(int button, bool down) const {
    // The injection has to come before the poll, because the poll is what carries the new button
    // state into the input the next frame reads.
    TestPadButton(handle, button, down);
    TestPollInput();
}

void VirtualPad::StickX(float x) const {
    TestPadAxis(handle, GAMEPAD_AXIS_LEFT_X, x);
    TestPollInput();
}
