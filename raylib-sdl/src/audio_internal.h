/*
 * audio_internal.h -- the mixer's shared state: voices, sounds, music streams.
 *
 * Threads and the one lock
 * ------------------------
 * Two threads touch audio: the program's main thread (every raylib audio call)
 * and SDL's audio thread (the device callback, which mixes). Everything the
 * callback reads or writes -- voices, the music rings, play flags, volumes,
 * the list of loaded sounds and streams -- is guarded by MixLock(). Hold it
 * only for bookkeeping and mixing; never while decoding or doing file I/O, so
 * the callback is never kept waiting behind a decoder. Music decoders are
 * touched by the main thread only and need no lock.
 */
#ifndef RAYLIB_SDL_AUDIO_INTERNAL_H
#define RAYLIB_SDL_AUDIO_INTERNAL_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config.h"
#include "internal.h"

namespace rlsdl {

// One playing copy of a sound's samples.
struct Voice {
    const struct SoundBuffer *sound = nullptr;  // whose samples; null when idle
    double position = 0.0;                      // in source frames, fractional under pitch
    float volume = 1.0f;
    float pitch = 1.0f;
    bool active = false;
    std::uint64_t startOrder = 0;  // larger = started later
};

enum class BufferKind { kSound, kMusic };

}  // namespace rlsdl

struct stb_vorbis;

// The opaque handle raylib.h hands out through AudioStream.buffer.
struct rAudioBuffer {
    explicit rAudioBuffer(rlsdl::BufferKind k) : kind(k) {}
    virtual ~rAudioBuffer() = default;
    rlsdl::BufferKind kind;
};

namespace rlsdl {

// A loaded sound: decoded once to the mixer format, plus its own voice.
struct SoundBuffer : rAudioBuffer {
    static constexpr BufferKind kKind = BufferKind::kSound;
    SoundBuffer() : rAudioBuffer(kKind) {}
    std::vector<float> samples;  // interleaved stereo at the mix rate
    unsigned frames = 0;
    float volume = 1.0f;  // guarded: copied into voices when they start
    float pitch = 1.0f;
    Voice own;  // PlaySound's voice
};

// Decodes a music file to stereo float at the mix rate, chunk by chunk.
class MusicDecoder {
public:
    virtual ~MusicDecoder() = default;
    virtual int Read(float *out, int frames) = 0;  // frames written; fewer only at the end
    virtual bool Rewind() = 0;                     // back to the first frame
    virtual unsigned LengthFrames() const = 0;     // whole track at the mix rate
    virtual int ContextType() const = 0;           // what Music.ctxType reports
    virtual void *Context() = 0;                   // what Music.ctxData reports
};

// A music stream: a decoder on the main thread feeding a ring the mixer drains.
struct MusicBuffer : rAudioBuffer {
    static constexpr BufferKind kKind = BufferKind::kMusic;
    MusicBuffer() : rAudioBuffer(kKind), ring(RLSDL_MUSIC_RING_FRAMES * RLSDL_AUDIO_CHANNELS) {}
    std::unique_ptr<MusicDecoder> decoder;  // main thread only; null while the file is on its way
    std::vector<float> scratch;             // main thread only: decode target
    // A stream loaded before its file arrived (the browser's downloads): the
    // file it waits for (empty once opened, or given up), and whether it
    // should start once open (played, not stopped since). Main thread only.
    std::string awaited;
    bool startWhenOpen = false;

    // Guarded by MixLock():
    std::vector<float> ring;  // RLSDL_MUSIC_RING_FRAMES stereo frames
    int ringStart = 0;        // first unplayed frame
    int ringCount = 0;        // unplayed frames
    double readFraction = 0;  // sub-frame read position under pitch
    bool playing = false;
    bool paused = false;
    bool ending = false;  // decoder hit the end without looping; stop once drained
    float volume = 1.0f;
    float pitch = 1.0f;
    std::uint64_t framesPlayed = 0;  // source frames consumed since Play
};

// The master limiter's state (audio_mixer.cpp). The mix comes out through a
// delay of kAhead frames, so the limiter sees each frame that long before it
// is let out and can bring the gain down over those frames, not in one.
struct Limiter {
    static constexpr int kAhead = RLSDL_LIMITER_LOOKAHEAD_FRAMES;
    static constexpr int kWindow = kAhead + 1;  // a frame and the kAhead before it
    float delayed[kAhead * RLSDL_AUDIO_CHANNELS] = {};  // the mix's last kAhead frames, oldest at `delaySlot`
    int delaySlot = 0;
    float allowed = 1.0f;  // what the newest frame allows: drops at once, climbs back slowly
    // The lowest `allowed` over the last kWindow frames: a queue of rising
    // values, each with the frame it came in on.
    float lowValue[kWindow] = {};
    std::uint32_t lowFrame[kWindow] = {};
    int lowFirst = 0;
    int lowCount = 0;
    // 1 minus that lowest, for the last kWindow frames, and their running sum.
    double cut[kWindow] = {};
    int cutSlot = 0;
    int cutsAboveZero = 0;
    double cutSum = 0.0;
    std::uint32_t frame = 0;  // frames taken in so far, wrapping
    int soundInside = 0;      // frames of the delay that may still hold sound
};

// The mixer's world, all guarded by MixLock().
struct Mixer {
    std::vector<SoundBuffer *> sounds;  // every loaded sound (own voices)
    std::vector<MusicBuffer *> musics;  // every loaded stream
    Voice pool[RLSDL_SOUND_POOL_VOICES];
    std::uint64_t nextStartOrder = 1;
    float masterVolume = 1.0f;
    Limiter limiter;
    bool deviceOpen = false;
    bool offline = false;  // tests drive the mix; the device callback plays silence
};

// The buffer behind a Sound's or a Music's stream; null when empty or of the other kind.
template <typename Buffer>
Buffer *BufferAs(const AudioStream &stream) {
    rAudioBuffer *buffer = stream.buffer;
    return buffer != nullptr && buffer->kind == Buffer::kKind ? static_cast<Buffer *>(buffer) : nullptr;
}

// Takes a buffer out of one of the mixer's lists; caller holds MixLock().
template <typename Buffer>
void EraseLocked(std::vector<Buffer *> &list, const Buffer *buffer) {
    list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
}

// What a loaded sound or music reports as its stream: the mixer's own format.
inline AudioStream MixerStream(rAudioBuffer *buffer) {
    return AudioStream{buffer, nullptr, RLSDL_AUDIO_SAMPLE_RATE, 32, RLSDL_AUDIO_CHANNELS};
}

std::mutex &MixLock();   // the audio lock described at the top
Mixer &TheMixer();       // guarded by MixLock()
bool AudioLiveLocked();  // something can hear the mix: device open or offline tests

void MixFrames(float *out, int frames);       // caller holds MixLock(); out gets `frames` stereo frames
void StopVoicesOf(const SoundBuffer *sound);  // caller holds MixLock(): own and pool voices
void StopEverythingLocked();                  // every voice and stream, e.g. on device close

// Loading: whole files to stereo float at the mix rate. Empty vector + warning on failure.
// Any SDL sample format, channel count and rate to the mixer's.
bool ConvertToMix(const void *data, int bytes, SDL_AudioFormat format, int channels, int rate,
                  std::vector<float> *out);
unsigned FramesAtMixRate(std::uint64_t frames, int rate);  // a length at `rate`, rounded, at the mix rate
void AskForStrictWav();  // once per process, before the device thread starts
bool DecodeWavFile(const char *path, std::vector<float> *out, const char **why);
bool DecodeOggFile(const char *path, std::vector<float> *out, const char **why);
// An OGG file that passed the checks below, opened; null and *why when not.
stb_vorbis *OpenCheckedOgg(const char *path, const char **why);
std::unique_ptr<MusicDecoder> OpenOggMusic(const char *path, const char **why);
std::unique_ptr<MusicDecoder> OpenXmMusic(const char *path, const char **why);

// Whole-file checks before decoding (audio_checks.cpp): false + *why for a file cut short.
bool OggFileIsWhole(const char *path, const char **why);  // every page complete, the last one ends the stream
bool OggHeadersSane(const char *path, const char **why);  // audio_header_checks.cpp: sane rate and comments
bool RateIsPlausible(int rate);                           // 1000..384000 Hz, what a real sound file can have
bool WavFileIsWhole(const char *path, const char **why);  // every RIFF chunk inside the file
bool XmFileIsWhole(const char *path, const char **why);   // patterns and samples all inside the file

}  // namespace rlsdl

#endif  // RAYLIB_SDL_AUDIO_INTERNAL_H
