/*
 * config.h -- the layer's limits and defaults, in one place.
 *
 * Each value says what it bounds. Defaults follow raylib 4.2 where raylib has
 * one; the limits on file contents are far above anything a real file needs,
 * so reaching one is a sign of a damaged or hostile file, which then fails to
 * load with a warning instead of taking the program's memory or time.
 */
#ifndef RAYLIB_SDL_CONFIG_H
#define RAYLIB_SDL_CONFIG_H

// clang-format off

// Window and input
#define RLSDL_MAX_KEYS                  512        // key codes tracked (raylib's are all below it)
#define RLSDL_KEY_QUEUE_SIZE            16         // keys GetKeyPressed keeps per frame; more are dropped
#define RLSDL_MAX_GAMEPADS              4          // gamepads numbered at once (0..3)
#define RLSDL_MAX_TEST_PADS             8          // virtual pads the test hooks may attach at once
#define RLSDL_SCREENSHOT_EVERY          15         // RLSDL_SCREENSHOT_DIR saves every this many frames
#define RLSDL_SCREENSHOT_QUEUE          8          // frames waiting to be written; more are skipped

// Images
#define RLSDL_IMAGE_MAX_SIDE            8192       // widest or tallest picture decoded (256 MB of RGBA)
#define RLSDL_IMAGE_PNG                 1          // LoadImage decodes PNG (what games ship)
#define RLSDL_IMAGE_BMP                 1          // ... BMP
#define RLSDL_IMAGE_TGA                 1          // ... TGA
#define RLSDL_IMAGE_JPG                 0          // JPEG left out: its decoder wrote past a table under the fuzzer

// Text and fonts
#define RLSDL_TEXTFORMAT_BUFFERS        4          // TextFormat results that stay valid at once
#define RLSDL_TEXTFORMAT_BUFFER_SIZE    1024       // bytes of one TextFormat result, its end included
#define RLSDL_DEFAULT_FONT_SIZE         10         // built-in font's base size and DrawText's least size
#define RLSDL_FONT_TTF_LOADFONT_SIZE    32         // pixel height LoadFont gives a TrueType font
#define RLSDL_FONT_TTF_PADDING          4          // empty pixels around each glyph in a TrueType atlas
#define RLSDL_FONT_TTF_FIRST_CHAR       32         // first code point of the default glyph set
#define RLSDL_FONT_TTF_CHAR_COUNT       95         // code points in the default glyph set (32..126)
#define RLSDL_FONT_TTF_MAX_FILE_BYTES   (64L * 1024 * 1024)  // largest TrueType/OpenType file read
#define RLSDL_FONT_TTF_MAX_BAKE_PIXELS  (64L * 1024 * 1024)  // most glyph pixels one LoadFontEx may bake
#define RLSDL_FONT_BMF_MAX_FILE_BYTES   (16L * 1024 * 1024)  // largest BMFont text file read
#define RLSDL_TTF_MAX_COMPONENT_DEPTH   8          // composite glyphs nested in composites
#define RLSDL_TTF_MAX_COMPONENT_VISITS  4096       // glyphs visited to build one glyph
#define RLSDL_TTF_MAX_OUTLINE_POINTS    (1L << 17) // outline vertices of one glyph
#define RLSDL_TTF_MAX_CHARSTRING_STEPS  (1L << 16) // operands and operators run for one CFF glyph

// Audio
#define RLSDL_AUDIO_SAMPLE_RATE         44100      // frames per second of the device and every loaded sample
#define RLSDL_AUDIO_CHANNELS            2          // interleaved float channels of the device (stereo)
#define RLSDL_AUDIO_DEVICE_BUFFER_FRAMES 1024      // frames per device callback (~23 ms)
#define RLSDL_SOUND_POOL_VOICES         16         // voices PlaySoundMulti shares out
#define RLSDL_MUSIC_RING_FRAMES         8192       // frames decoded ahead of the mixer per stream (~186 ms)
#define RLSDL_RESAMPLER_TAIL_FRAMES     4096       // silence fed behind a resampled sound (audio_decode.cpp)
#define RLSDL_SOUND_DECODE_CHUNK_FRAMES 4096       // frames an OGG sound decodes at a time at load
#define RLSDL_MUSIC_OGG_CHUNK_FRAMES    2048       // frames an OGG stream decodes at a time
#define RLSDL_AUDIO_MIN_FILE_RATE       1000       // lowest sample rate a sound or music file may declare
#define RLSDL_AUDIO_MAX_FILE_RATE       384000     // highest sample rate a sound or music file may declare
#define RLSDL_OGG_MAX_HEADER_BYTES      (1L << 20) // Vorbis identification and setup headers together
#define RLSDL_XM_MAX_PATTERNS           256u       // patterns an XM header may declare (the format: 256)
#define RLSDL_XM_MAX_INSTRUMENTS        256u       // instruments an XM header may declare (the format: 128)
#define RLSDL_XM_MAX_SAMPLES            256u       // samples per XM instrument (the format: 16)
#define RLSDL_LIMITER_THRESHOLD         0.98f      // loudest sample the master mix lets out; a louder sum turns the gain down to it
#define RLSDL_LIMITER_RELEASE_MS        25.0f      // time constant of the gain's recovery after a loud sum (~60 ms from -6 dB back to 1)
#define RLSDL_LIMITER_RELEASE_AIM       1.05f      // what the recovery heads for: past 1, so the gain reaches exactly 1 and stops there

// clang-format on

#endif
