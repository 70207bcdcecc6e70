/* stb_build.c -- the stb parts the layer uses besides stb_image and
 * stb_truetype, compiled from the stb headers: the PNG writer (screenshots
 * and frame captures), the resizer (ImageResize) and the Vorbis decoder (OGG
 * sounds and music). No stb library is linked on any system; the other two parts
 * are built where their settings live: src/stb_image_build.cpp (the image
 * formats of config.h) and src/font_ttf_checks.cpp. */
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-value"
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#if __has_include(<stb_image_resize.h>)
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#else  // stb releases from 2023 on (vcpkg's): see src/images.cpp
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize2.h>
#endif

#include <stb_vorbis.h>
