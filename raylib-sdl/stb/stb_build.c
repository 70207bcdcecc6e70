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

// stb_vorbis sizes a codebook's tables from the setup header before reading
// them: a damaged OGG of a few KB that declares 2^24 entries of 2^16
// dimensions has it allocate and fill gigabytes (a fuzzer finding). No real
// file needs a single block near this cap, so a larger request fails, and
// the file with it (VORBIS_outofmem: LoadSound's usual warning).
#define RLSDL_VORBIS_MAX_BLOCK (16L * 1024 * 1024)
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if defined(_MSC_VER) || defined(__MINGW32__)
#include <malloc.h>
#endif
#if defined(__linux__) || defined(__EMSCRIPTEN__)
#include <alloca.h>
#endif
static void *VorbisMalloc(size_t size) { return size <= RLSDL_VORBIS_MAX_BLOCK ? malloc(size) : NULL; }
#define malloc(size) VorbisMalloc(size)  // the headers above are in: only stb_vorbis sees it
#include <stb_vorbis.h>
#undef malloc
