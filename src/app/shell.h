// shell.h -- the frame loop's pieces, callable on their own so tests can run
// single frames of the shell in-process.
#pragma once

void HandleFullscreenChord();  // Left Alt + Enter toggles fullscreen once per press of the chord
void RunShellFrame();  // one pass of the frame loop: chord, placeholder or screen, boot screen if none
