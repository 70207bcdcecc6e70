// audio_decode.cpp -- whole-file decoding of WAV and OGG sounds to the mixer's format.
//
// Sounds are short, so they are decoded once at load and converted to stereo
// float at the mixer rate; playing them is then a plain copy (or a resample
// when pitched), with no conversion in the audio callback.
//
// SDL 2's audio stream keeps the last few hundred frames inside its resampler
// even after a flush: a 1 s sound at 22050 Hz comes out 23 ms short. So a
// rate change gets silence fed in behind the sound, and the result is cut back
// to the length the sound really has at the mixer rate.

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio_internal.h"
#include "config.h"

namespace rlsdl {

// A truncated WAV must fail rather than load as a shorter sound; the RIFF size
// is ignored because some writers get it wrong. An environment setting wins.
// Setting a hint is not safe while SDL's audio thread reads hints, so this
// runs before the device opens (InitAudioDevice) and never again after.
void AskForStrictWav() {
    static const bool once = SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    (void)once;
}

namespace {

// One pass through an SDL_AudioStream to stereo float at `toRate`, with
// `silentFrames` of float silence fed in behind the data (float input only).
bool RunStream(const void *data, int bytes, SDL_AudioFormat format, int channels, int fromRate, int toRate,
               int silentFrames, std::vector<float> *out) {
    out->clear();
    SDL_AudioStream *stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), fromRate, AUDIO_F32SYS,
                                                 RLSDL_AUDIO_CHANNELS, toRate);
    if (stream == nullptr) return false;
    bool ok = SDL_AudioStreamPut(stream, data, bytes) == 0;
    if (ok && silentFrames > 0) {
        const std::vector<float> silence(static_cast<size_t>(silentFrames) * channels, 0.0f);
        ok =
            SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size() * sizeof(float))) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    const int available = ok ? SDL_AudioStreamAvailable(stream) : 0;
    out->resize(static_cast<size_t>(available) / sizeof(float));
    if (available > 0) {
        const int got = SDL_AudioStreamGet(stream, out->data(), available);
        ok = got >= 0;
        out->resize(ok ? static_cast<size_t>(got) / sizeof(float) : 0);
    }
    SDL_FreeAudioStream(stream);
    out->resize(out->size() - out->size() % RLSDL_AUDIO_CHANNELS);
    return ok;
}

}  // namespace

unsigned FramesAtMixRate(std::uint64_t frames, int rate) {
    return rate > 0
               ? static_cast<unsigned>((frames * RLSDL_AUDIO_SAMPLE_RATE + static_cast<unsigned>(rate) / 2) /
                                       static_cast<unsigned>(rate))
               : 0;
}

// Format and channels first, at the file's own rate (exact), then the rate
// change on float stereo, where silence is plain zeros and can be fed in behind
// the sound to push its real tail out of the resampler.
bool ConvertToMix(const void *data, int bytes, SDL_AudioFormat format, int channels, int rate,
                  std::vector<float> *out) {
    if (!RateIsPlausible(rate)) return false;  // a damaged header's 1 Hz would ask for gigabytes
    if (rate == RLSDL_AUDIO_SAMPLE_RATE) return RunStream(data, bytes, format, channels, rate, rate, 0, out);
    std::vector<float> stereo;
    if (!RunStream(data, bytes, format, channels, rate, rate, 0, &stereo)) return false;
    const unsigned want = FramesAtMixRate(stereo.size() / RLSDL_AUDIO_CHANNELS, rate);
    if (!RunStream(stereo.data(), static_cast<int>(stereo.size() * sizeof(float)), AUDIO_F32SYS,
                   RLSDL_AUDIO_CHANNELS, rate, RLSDL_AUDIO_SAMPLE_RATE, RLSDL_RESAMPLER_TAIL_FRAMES, out)) {
        return false;
    }
    if (out->size() > static_cast<size_t>(want) * RLSDL_AUDIO_CHANNELS)
        out->resize(static_cast<size_t>(want) * RLSDL_AUDIO_CHANNELS);
    return true;
}

bool DecodeWavFile(const char *path, std::vector<float> *out, const char **why) {
    if (!WavFileIsWhole(path, why)) return false;
    AskForStrictWav();
    SDL_AudioSpec wav;
    Uint8 *data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path, &wav, &data, &bytes) == nullptr) {
        *why = SDL_GetError();
        return false;
    }
    const bool ok = ConvertToMix(data, static_cast<int>(bytes), wav.format, wav.channels, wav.freq, out);
    SDL_FreeWAV(data);
    if (!ok) *why = "cannot convert its sample format";
    return ok;
}

stb_vorbis *OpenCheckedOgg(const char *path, const char **why) {
    if (!OggFileIsWhole(path, why) || !OggHeadersSane(path, why)) return nullptr;
    int error = 0;
    stb_vorbis *vorbis = stb_vorbis_open_filename(path, &error, nullptr);
    if (vorbis == nullptr) *why = "not a readable OGG Vorbis file";
    return vorbis;
}

bool DecodeOggFile(const char *path, std::vector<float> *out, const char **why) {
    stb_vorbis *vorbis = OpenCheckedOgg(path, why);
    if (vorbis == nullptr) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    std::vector<float> native;
    std::vector<float> chunk(static_cast<size_t>(RLSDL_SOUND_DECODE_CHUNK_FRAMES) * info.channels);
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        native.insert(native.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    stb_vorbis_close(vorbis);
    const bool ok = ConvertToMix(native.data(), static_cast<int>(native.size() * sizeof(float)), AUDIO_F32SYS,
                                 info.channels, static_cast<int>(info.sample_rate), out);
    if (!ok) *why = "cannot convert its channel layout or rate";
    return ok;
}

}  // namespace rlsdl
