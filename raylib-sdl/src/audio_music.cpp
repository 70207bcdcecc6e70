// audio_music.cpp -- music streams: a decoder fed by UpdateMusicStream, drained by the mixer.
//
// Music only plays for as long as the program keeps calling UpdateMusicStream:
// each call decodes enough to top the stream's ring up (RLSDL_MUSIC_RING_FRAMES,
// a few frames' worth), and the mixer plays what is there. When the program
// stops calling, the ring runs dry and the stream falls silent.
//
// A file still on its way (the browser build downloads its music while the
// program runs: platform.h) gives a stream without a decoder. Each
// UpdateMusicStream looks whether the file is in; once it is, the stream
// opens and, if it was played and not stopped since, starts from its
// beginning with the volume, pitch and looping set meanwhile. A file whose
// download failed leaves the stream silent for good, as a missing file does.
#include <algorithm>
#include <cmath>

#include "audio_internal.h"
#include "config.h"
#include "platform.h"

using namespace rlsdl;

namespace {

MusicBuffer *BufferOf(Music music) { return BufferAs<MusicBuffer>(music.stream); }

std::unique_ptr<MusicDecoder> OpenMusicFile(const char *path, const char **why) {
    if (PlatformFileArrival(path) == Arrival::kLost) {
        *why = "its download failed";
        return nullptr;
    }
    if (!FileExists(path)) {
        *why = "file not found";
        return nullptr;
    }
    if (HasExtension(path, ".ogg")) return OpenOggMusic(path, why);
    if (HasExtension(path, ".xm")) return OpenXmMusic(path, why);
    *why = "not an OGG or XM file";
    return nullptr;
}

// Decodes up to `room` frames into the scratch buffer, starting over at the
// end of the track when looping. Returns the frames decoded; *ended is set when
// the track ended without looping (or would loop forever on nothing).
int DecodeAhead(MusicBuffer &music, int room, bool looping, bool *ended) {
    float *scratch = music.scratch.data();
    int got = 0;
    bool justRewound = false;
    while (got < room) {
        const int frames = music.decoder->Read(scratch + got * RLSDL_AUDIO_CHANNELS, room - got);
        got += frames;
        if (got == room) break;
        const bool emptyTrack = frames == 0 && justRewound;
        if (!looping || emptyTrack || !music.decoder->Rewind()) {
            *ended = true;
            break;
        }
        justRewound = true;
    }
    return got;
}

void PushToRing(MusicBuffer &music, int frames) {
    const float *from = music.scratch.data();
    for (int i = 0; i < frames; ++i) {
        const int slot = (music.ringStart + music.ringCount) % RLSDL_MUSIC_RING_FRAMES;
        music.ring[slot * RLSDL_AUDIO_CHANNELS] = from[i * RLSDL_AUDIO_CHANNELS];
        music.ring[slot * RLSDL_AUDIO_CHANNELS + 1] = from[i * RLSDL_AUDIO_CHANNELS + 1];
        ++music.ringCount;
    }
}

void ResetPlaybackLocked(MusicBuffer &music) {
    music.ringStart = 0;
    music.ringCount = 0;
    music.readFraction = 0.0;
    music.ending = false;
    music.paused = false;
    music.framesPlayed = 0;
}

// A stream waiting for its file opens once the file is in, and starts if it
// was played meanwhile. True when the stream has a decoder.
bool OpenWhenArrived(MusicBuffer &music) {
    if (music.decoder != nullptr) return true;
    if (music.awaited.empty() || PlatformFileArrival(music.awaited.c_str()) == Arrival::kOnItsWay) return false;
    const char *why = "";
    music.decoder = OpenMusicFile(music.awaited.c_str(), &why);
    if (music.decoder == nullptr) Warn("cannot load music %s: %s", music.awaited.c_str(), why);
    music.awaited.clear();
    if (music.decoder == nullptr) return false;
    std::lock_guard<std::mutex> lock(MixLock());
    if (music.startWhenOpen && AudioLiveLocked()) {
        ResetPlaybackLocked(music);
        music.playing = true;
    }
    music.startWhenOpen = false;
    return true;
}

}  // namespace

extern "C" {

// A stream whose file is on its way has no length or context yet: those
// fields stay 0 in the Music the program holds, even after it opens.
Music LoadMusicStream(const char *fileName) {
    Music music = {};
    const char *why = "no file name";
    const bool onItsWay = fileName != nullptr && PlatformFileArrival(fileName) == Arrival::kOnItsWay;
    std::unique_ptr<MusicDecoder> decoder =
        fileName != nullptr && !onItsWay ? OpenMusicFile(fileName, &why) : nullptr;
    if (decoder == nullptr && !onItsWay) {
        Warn("cannot load music %s: %s", fileName != nullptr ? fileName : "(null)", why);
        return music;
    }
    MusicBuffer *buffer = new MusicBuffer;
    buffer->decoder = std::move(decoder);
    if (onItsWay) buffer->awaited = fileName;
    buffer->scratch.resize(static_cast<size_t>(RLSDL_MUSIC_RING_FRAMES) * RLSDL_AUDIO_CHANNELS);
    {
        std::lock_guard<std::mutex> lock(MixLock());
        TheMixer().musics.push_back(buffer);
    }
    music.stream = MixerStream(buffer);
    music.looping = true;
    if (buffer->decoder != nullptr) {
        music.frameCount = buffer->decoder->LengthFrames();
        music.ctxType = buffer->decoder->ContextType();
        music.ctxData = buffer->decoder->Context();
    }
    return music;
}

void UnloadMusicStream(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(MixLock());
        EraseLocked(TheMixer().musics, buffer);
    }
    delete buffer;
}

void PlayMusicStream(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr) return;
    if (!OpenWhenArrived(*buffer)) {
        buffer->startWhenOpen = !buffer->awaited.empty();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(MixLock());
        if (!AudioLiveLocked()) return;
        buffer->playing = false;  // the mixer keeps off while the decoder rewinds
    }
    buffer->decoder->Rewind();
    std::lock_guard<std::mutex> lock(MixLock());
    ResetPlaybackLocked(*buffer);
    buffer->playing = true;
}

void UpdateMusicStream(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr || !OpenWhenArrived(*buffer)) return;
    int room = 0;
    {
        std::lock_guard<std::mutex> lock(MixLock());
        if (!buffer->playing || buffer->paused || buffer->ending) return;
        room = RLSDL_MUSIC_RING_FRAMES - buffer->ringCount;
    }
    if (room <= 0) return;
    bool ended = false;
    const int frames = DecodeAhead(*buffer, room, music.looping, &ended);
    std::lock_guard<std::mutex> lock(MixLock());
    PushToRing(*buffer, frames);
    buffer->ending = ended;
    if (ended && buffer->ringCount == 0) buffer->playing = false;
}

void StopMusicStream(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr) return;
    buffer->startWhenOpen = false;
    if (buffer->decoder == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(MixLock());
        buffer->playing = false;
        ResetPlaybackLocked(*buffer);
    }
    buffer->decoder->Rewind();
}

void PauseMusicStream(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr) return;
    std::lock_guard<std::mutex> lock(MixLock());
    if (buffer->playing) buffer->paused = true;
}

void ResumeMusicStream(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr) return;
    std::lock_guard<std::mutex> lock(MixLock());
    buffer->paused = false;
}

bool IsMusicStreamPlaying(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr) return false;
    std::lock_guard<std::mutex> lock(MixLock());
    return buffer->playing && !buffer->paused;
}

void SetMusicVolume(Music music, float volume) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr || !std::isfinite(volume)) return;
    std::lock_guard<std::mutex> lock(MixLock());
    buffer->volume = volume;
}

// As with sounds, a pitch of zero or less would stall the stream; it is ignored.
void SetMusicPitch(Music music, float pitch) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr || !std::isfinite(pitch) || pitch <= 0.0f) return;
    std::lock_guard<std::mutex> lock(MixLock());
    buffer->pitch = pitch;
}

float GetMusicTimeLength(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr || buffer->decoder == nullptr) return 0.0f;
    return static_cast<float>(buffer->decoder->LengthFrames()) / RLSDL_AUDIO_SAMPLE_RATE;
}

// Position within the track: wraps back to 0 each time a looping stream starts over.
float GetMusicTimePlayed(Music music) {
    MusicBuffer *buffer = BufferOf(music);
    if (buffer == nullptr || buffer->decoder == nullptr) return 0.0f;
    const std::uint64_t length = buffer->decoder->LengthFrames();
    std::lock_guard<std::mutex> lock(MixLock());
    const std::uint64_t played = length > 0 ? buffer->framesPlayed % length : buffer->framesPlayed;
    return static_cast<float>(played) / RLSDL_AUDIO_SAMPLE_RATE;
}

}  // extern "C"
