// Controls.h -- what the keys and gamepad buttons mean, in one place.
//
// Every plugged-in pad counts, so a second pad is a second hand on the same
// controls. A key and a pad button held together act as two keys held
// together: each call is true when any of its inputs is.
#pragma once

namespace Controls {

constexpr float kStickDeadZone = 0.25f;  // a left stick pushed less far than this steers nothing

bool RightHeld();            // Right, D, a pad's d-pad right, or its left stick pushed right
bool LeftHeld();             // Left, A, a pad's d-pad left, or its left stick pushed left
bool FireHeld();             // Space, Up, W, a Shift, or a pad's bottom face button or right shoulder
bool StartPressed();         // Enter, or a pad's bottom face button, went down this frame
bool PadConfirmPressed();    // a pad's bottom face button (A, cross) went down this frame
bool AnyPadButtonPressed();  // any button of any pad went down this frame

}  // namespace Controls
