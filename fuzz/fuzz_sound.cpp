// fuzz_sound.cpp -- damaged WAV and OGG files through LoadSound.
//
// Bytes starting "OggS" are written as an .ogg file, all others as a .wav. A
// sound either loads whole (stereo frames at the mixer rate) or not at all.
#include <raylib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
    const std::string path = fuzz::WriteScratch(ogg ? "sound.ogg" : "sound.wav", data, size);
    Sound sound = LoadSound(path.c_str());
    if (sound.stream.buffer == nullptr) {
        if (sound.frameCount != 0) std::abort();
        return 0;
    }
    if (sound.frameCount == 0 || sound.stream.channels != 2 || sound.stream.sampleRate != 44100) std::abort();
    UnloadSound(sound);
    return 0;
}
