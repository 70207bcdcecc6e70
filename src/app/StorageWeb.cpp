// StorageWeb.cpp -- the browser keeps the working folder in IndexedDB.
//
// The page mounts the folder from IndexedDB before the game starts (web/
// pre.js) and copies it back here. Two flushes asked for close together are
// run one after the other by the page, never side by side.
#include <emscripten.h>

#include "app/Storage.h"

void FlushStorage() {
    EM_ASM({
        if (Module['vexmoraFlushStorage']) Module['vexmoraFlushStorage']();
    });
}
