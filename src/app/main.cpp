// main.cpp -- off Windows, the process starts here and runs the game's WinMain.
#include "app/winmain.h"

#ifndef _WIN32
int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
#endif
