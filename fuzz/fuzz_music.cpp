// fuzz_music.cpp -- damaged music files through the OGG and XM stream decoders.
//
// Bytes starting "OggS" are opened as OGG Vorbis, all others as an XM module.
// What opens is read for up to a second of audio, rewound and read again, as
// a looping stream would be; the decoder must never hand out more than asked.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio_internal.h"
#include "scratch.h"

namespace {

constexpr int kChunkFrames = 4096;
constexpr int kMaxFrames = 44100;

void ReadSome(rlsdl::MusicDecoder &decoder) {
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * RLSDL_AUDIO_CHANNELS);
    for (int total = 0; total < kMaxFrames;) {
        const int got = decoder.Read(chunk.data(), kChunkFrames);
        if (got < 0 || got > kChunkFrames) std::abort();
        if (got == 0) break;
        total += got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
    const std::string path = fuzz::WriteScratch(ogg ? "music.ogg" : "music.xm", data, size);
    const char *why = nullptr;
    std::unique_ptr<rlsdl::MusicDecoder> decoder =
        ogg ? rlsdl::OpenOggMusic(path.c_str(), &why) : rlsdl::OpenXmMusic(path.c_str(), &why);
    if (decoder == nullptr) {
        if (why == nullptr) std::abort();  // a refusal always says why
        return 0;
    }
    ReadSome(*decoder);
    if (decoder->Rewind()) ReadSome(*decoder);
    return 0;
}
