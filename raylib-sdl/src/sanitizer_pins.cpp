// sanitizer_pins.cpp -- AddressSanitizer builds only: keep the GL driver mapped to the end.
//
// LeakSanitizer reports at exit. By then CloseWindow has closed the X display
// and Mesa has unloaded its DRI driver, so allocations the driver never frees
// show up as code in an unknown module that no suppression can name (and the
// driver's globals, which still point at most of them, are no longer scanned).
// Pinning each loaded DRI driver keeps it mapped until the process ends. In
// other builds this file compiles to an empty function, and on SDL's software
// renderer (the default) no driver is loaded, so there is nothing to pin.
#include "internal.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RLSDL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RLSDL_ASAN 1
#endif

#if defined(RLSDL_ASAN) && !defined(__linux__)
#undef RLSDL_ASAN  // DRI drivers and dl_iterate_phdr are a Linux matter
#endif

#ifdef RLSDL_ASAN
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace rlsdl {

void PinGraphicsDrivers() {
#ifdef RLSDL_ASAN
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace rlsdl
