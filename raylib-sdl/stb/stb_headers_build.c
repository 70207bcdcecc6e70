/* stb_headers_build.c -- the stb implementations the layer uses, for systems
 * whose stb is headers only (Windows builds; Debian links its libstb instead).
 * stb_image and stb_truetype are not here: src/stb_image_build.cpp and
 * src/font_ttf_checks.cpp always build their own. */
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
