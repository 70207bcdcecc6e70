// stb_image_build.cpp -- the layer's build of stb_image, with the formats config.h chooses.
//
// Built here from the stb headers, never taken from a stb library: stb_image
// alone decodes every format it knows, and several of its decoders write
// outside their buffers on damaged files (under the fuzzer a 16-bit greymap
// overran its pixels and a JPEG with too many Huffman codes wrote past a
// table). config.h keeps PNG, what programs ship, with BMP and TGA, and
// leaves JPEG and the rarer formats out; being compiled here, the decoders
// also carry the sanitizers and the fuzzers' coverage hooks.
//
// A TGA has no signature, so any unrecognised bytes are tried as one, and a
// few dozen damaged bytes can declare a 65535 x 65535 picture that stb then
// fills from nothing (16 GB, minutes). Sides are capped (config.h): at most
// 256 MB, far above any sprite or font page.
#include "config.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS RLSDL_IMAGE_MAX_SIDE
// stb builds every format when none is named: at least one must be.
#if !(RLSDL_IMAGE_PNG || RLSDL_IMAGE_BMP || RLSDL_IMAGE_TGA || RLSDL_IMAGE_JPG)
#error "config.h: LoadImage needs at least one image format"
#endif
#if RLSDL_IMAGE_PNG
#define STBI_ONLY_PNG
#endif
#if RLSDL_IMAGE_BMP
#define STBI_ONLY_BMP
#endif
#if RLSDL_IMAGE_TGA
#define STBI_ONLY_TGA
#endif
#if RLSDL_IMAGE_JPG
#define STBI_ONLY_JPEG
#endif

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
