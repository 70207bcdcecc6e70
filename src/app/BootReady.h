// BootReady.h -- whether the boot screen may start.
//
// On the desktop data/ is all there from the start. The browser build starts
// before its data has arrived: the page downloads it in parts while the shell
// draws its placeholder (web/shell.html), and reads the stored best score
// from IndexedDB meanwhile (web/pre.js). The boot screen loads its files and
// the end screen the best score, so the shell creates the boot screen only
// once both have settled (BootReadyWeb.cpp).
#pragma once

#ifdef __EMSCRIPTEN__
bool BootReady();  // the boot screen's files are in (or failed for good) and the stored best is read (or given up)
#else
inline bool BootReady() { return true; }
#endif
