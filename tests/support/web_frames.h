// web_frames.h -- canvas frames a browser script (tests/web/*.js) saved in
// its results folder as <step>-<n>.png, judged with the screen checks of
// e2e_checks.h; a frame that passes is kept as web-<step> (KeepShot).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e_shots.h"

// Passes when one of the frames saved for `step` passes `check`; otherwise
// says what was wrong with each.
testing::AssertionResult AnyWebFrame(const std::string &dir, const std::string &step, const ShotCheck &check);
// The one frame <name>.png.
testing::AssertionResult WebFrame(const std::string &dir, const std::string &name, const ShotCheck &check);
