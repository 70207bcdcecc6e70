// stb_image_build.cpp -- the layer's own build of stb_image: PNG, BMP and TGA only.
//
// The packaged libstb decodes every format stb_image knows, and several of its
// decoders write outside their buffers on damaged files: under the fuzzer a
// 16-bit greymap overran its pixels and a JPEG with too many Huffman codes
// wrote past a table. PNG is what programs ship, so images are decoded by
// this build, which leaves the rarer formats and JPEG out; being compiled
// here, it also carries the sanitizers and the fuzzers' coverage hooks. Our
// definitions take precedence over libstb's at link time.
//
// A TGA has no signature, so any unrecognised bytes are tried as one, and a
// few dozen damaged bytes can declare a 65535 x 65535 picture that stb then
// fills from nothing (16 GB, minutes). Sides are capped (config.h): at most
// 256 MB, far above any sprite or font page.
#include "config.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS RLSDL_IMAGE_MAX_SIDE
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA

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
