/* stb_decoders.c -- stb_vorbis built with the fuzz targets' instrumentation.
 * (The layer builds its own stb_image, so that one is instrumented already.) */
#include <stb_vorbis.h>
