// BootReadyWeb.cpp -- the browser build asks the page whether the boot screen may start.
//
// The page answers through Module.vexmoraBootReady (web/pre.js): true once
// the part of the data the boot screen loads is written into the folder, or
// has failed for good (the boot screen then finds the files missing, as on a
// desktop without them), and the stored best has been read or given up.
#include <emscripten.h>

#include "app/BootReady.h"

bool BootReady() {
    return EM_ASM_INT({ return !Module['vexmoraBootReady'] || Module['vexmoraBootReady']() ? 1 : 0; }) != 0;
}
