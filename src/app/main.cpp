// main.cpp -- off Windows, the process starts here and runs the game's WinMain.
#include "app/winmain.h"

#ifndef _WIN32
#include <csignal>

int main() {
    // Log lines also go to standard output. When that is a pipe whose reader
    // has gone (`vexmora | head`), a write must fail quietly instead of the
    // default SIGPIPE ending the game; the log file keeps every line.
    std::signal(SIGPIPE, SIG_IGN);
    return WinMain(nullptr, nullptr, nullptr, 0);
}
#endif
