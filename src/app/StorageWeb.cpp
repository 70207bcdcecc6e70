// StorageWeb.cpp -- the browser keeps the best score (userdata.kdat) in
// IndexedDB.
//
// The working folder lives in memory. The page reads the kept file back
// from IndexedDB before the game starts and writes it there when asked here
// (web/pre.js says when else); the log is never kept. Two flushes asked for
// close together are run one after the other by the page, never side by side.
#include <emscripten.h>

#include "app/Storage.h"

void FlushStorage() {
    EM_ASM({
        if (Module['vexmoraFlushStorage']) Module['vexmoraFlushStorage']();
    });
}
