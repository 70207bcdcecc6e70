// winmain.h -- the game's entry routine. On Windows it is the real WinMain of a
// WIN32 executable; elsewhere main() (app/main.cpp) calls it. Its arguments are
// ignored. Declared by hand so that <windows.h>, whose names clash with
// raylib's (DrawText, CloseWindow, Rectangle...), is never included.
#pragma once

struct HINSTANCE__;
typedef HINSTANCE__ *HINSTANCE;
typedef char *LPSTR;
#ifdef _WIN32
#define WINAPI __stdcall
#else
#define WINAPI
#endif

// C linkage, as Windows' C runtime start-up code calls it by its plain name.
extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int showmode);
