// Storage.h -- keeping the game's working folder once a file in it matters.
//
// On the desktop the working folder is the disk, and a written file is kept
// already. In the browser the folder lives in memory and is copied to the
// page's IndexedDB only when asked: FlushStorage asks, and returns at once
// (the copy finishes in the background). CMake builds Storage.cpp or
// StorageWeb.cpp.
#pragma once

void FlushStorage();  // keep what the working folder holds now
