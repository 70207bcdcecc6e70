// images.cpp -- CPU images: loading through stb_image, solid fills, resizing, format conversion.
#include <stb_image.h>
// stb's resizer was rewritten in 2023 as stb_image_resize2.h, and stb
// releases since then (vcpkg's) no longer carry the first one; Debian's does.
#if __has_include(<stb_image_resize.h>)
#include <stb_image_resize.h>
#define RLSDL_STBIR_V1 1
#else
#include <stb_image_resize2.h>
#endif

#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace {

size_t PixelCount(const Image &image) { return static_cast<size_t>(image.width) * image.height; }

bool HasPixels(const Image &image) { return image.data && image.width > 0 && image.height > 0; }

}  // namespace

namespace rlsdl {

int BytesPerPixel(int format) {
    switch (format) {
        case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE:
            return 1;
        case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA:
            return 2;
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8:
            return 3;
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8:
            return 4;
        default:
            return 0;
    }
}

// Grey expands to RGB; a missing alpha channel means opaque.
unsigned char *ToRGBA8(const Image &image) {
    int bpp = BytesPerPixel(image.format);
    if (!HasPixels(image) || bpp == 0) return nullptr;
    size_t count = PixelCount(image);
    auto *out = static_cast<unsigned char *>(std::malloc(count * 4));
    if (!out) return nullptr;
    const auto *in = static_cast<const unsigned char *>(image.data);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char *p = in + i * bpp;
        unsigned char *q = out + i * 4;
        bool grey = bpp <= 2;
        q[0] = p[0];
        q[1] = grey ? p[0] : p[1];
        q[2] = grey ? p[0] : p[2];
        q[3] = bpp == 2 ? p[1] : bpp == 4 ? p[3] : 255;
    }
    return out;
}

}  // namespace rlsdl

extern "C" {

Image LoadImage(const char *fileName) {
    if (!fileName) {
        rlsdl::Warn("IMAGE: no file name given");
        return Image{};
    }
    int width = 0, height = 0, channels = 0;
    unsigned char *pixels = stbi_load(fileName, &width, &height, &channels, 4);
    if (!pixels) {
        rlsdl::Warn("IMAGE: could not load %s (%s)", fileName, stbi_failure_reason());
        return Image{};
    }
    // stb_image hands back a pixel block for a greymap whose header says 0
    // rows; an image without pixels is no image, so say so here.
    if (width <= 0 || height <= 0) {
        std::free(pixels);
        rlsdl::Warn("IMAGE: could not load %s (no pixels: %d x %d)", fileName, width, height);
        return Image{};
    }
    return Image{pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

Image GenImageColor(int width, int height, Color color) {
    if (width <= 0 || height <= 0) {
        rlsdl::Warn("IMAGE: cannot make a %d x %d image", width, height);
        return Image{};
    }
    size_t count = static_cast<size_t>(width) * height;
    auto *pixels = static_cast<Color *>(std::malloc(count * sizeof(Color)));
    if (!pixels) {
        rlsdl::Warn("IMAGE: out of memory for a %d x %d image", width, height);
        return Image{};
    }
    for (size_t i = 0; i < count; ++i) pixels[i] = color;
    return Image{pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

// Channels are resampled independently (no alpha weighting), which is what the
// default filter of stbir_resize_uint8 does; with stb_image_resize2 the
// plain n-channel layouts do the same.
static bool ResizePixels(const unsigned char *in, int width, int height, unsigned char *out, int newWidth,
                         int newHeight, int bpp) {
#ifdef RLSDL_STBIR_V1
    return stbir_resize_uint8(in, width, height, 0, out, newWidth, newHeight, 0, bpp) != 0;
#else
    const stbir_pixel_layout layouts[] = {STBIR_1CHANNEL, STBIR_2CHANNEL, STBIR_RGB, STBIR_4CHANNEL};
    return stbir_resize_uint8_linear(in, width, height, 0, out, newWidth, newHeight, 0, layouts[bpp - 1]) !=
           nullptr;
#endif
}

void ImageResize(Image *image, int newWidth, int newHeight) {
    if (!image || !HasPixels(*image)) return;
    int bpp = rlsdl::BytesPerPixel(image->format);
    if (newWidth <= 0 || newHeight <= 0 || bpp == 0) {
        rlsdl::Warn("IMAGE: cannot resize a %d x %d image (format %d) to %d x %d", image->width,
                    image->height, image->format, newWidth, newHeight);
        return;
    }
    auto *out = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(newWidth) * newHeight * bpp));
    if (!out) {
        rlsdl::Warn("IMAGE: out of memory resizing to %d x %d", newWidth, newHeight);
        return;
    }
    if (!ResizePixels(static_cast<const unsigned char *>(image->data), image->width, image->height, out,
                      newWidth, newHeight, bpp)) {
        rlsdl::Warn("IMAGE: resizing to %d x %d failed", newWidth, newHeight);
        std::free(out);
        return;
    }
    std::free(image->data);
    image->data = out;
    image->width = newWidth;
    image->height = newHeight;
}

void UnloadImage(Image image) { std::free(image.data); }

}  // extern "C"
