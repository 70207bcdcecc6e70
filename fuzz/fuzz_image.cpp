// fuzz_image.cpp -- damaged image files through LoadImage (and a resize of what loads).
//
// A file either loads as a whole RGBA image whose every byte can be read, or
// gives an empty Image and a warning; nothing in between.
#include <raylib.h>

#include <cstdint>
#include <cstdlib>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string path = fuzz::WriteScratch("picture.png", data, size);
    Image image = LoadImage(path.c_str());
    if (image.data == nullptr) {
        if (image.width != 0 || image.height != 0) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8)
        std::abort();
    const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
    volatile uint8_t last = static_cast<const uint8_t *>(image.data)[bytes - 1];  // ASan checks the size
    (void)last;
    ImageResize(&image, 3, 2);
    if (image.width != 3 || image.height != 2) std::abort();
    UnloadImage(image);
    return 0;
}
