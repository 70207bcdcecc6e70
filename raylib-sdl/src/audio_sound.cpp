// audio_sound.cpp -- sounds: loading, their own voice, and the 16-voice PlaySoundMulti pool.
//
// Sounds load even while no device is open (they are plain decoded samples),
// but play calls do nothing then, so a sound never reports playing on a
// machine where nothing can be heard.
#include <algorithm>
#include <cmath>

#include "audio_internal.h"
#include "config.h"

using namespace rlsdl;

namespace {

SoundBuffer *BufferOf(Sound sound) { return BufferAs<SoundBuffer>(sound.stream); }

// Picks the decoder by file extension. On false, *why holds the reason that LoadSound puts in its
// warning.
bool DecodeSoundFile(const char *path, std::vector<float> *samples, const char **why) {
    if (!FileExists(path)) {
        *why = "file not found";
        return false;
    }
    bool ok = false;
    if (HasExtension(path, ".wav")) {
        ok = DecodeWavFile(path, samples, why);
    } else if (HasExtension(path, ".ogg")) {
        ok = DecodeOggFile(path, samples, why);
    } else {
        *why = "not a WAV or OGG file";
    }
    // A file that decodes to nothing counts as a failure, so a loaded sound has at least one
    // sample.
    if (ok && samples->empty()) {
        *why = "it holds no audio";
        ok = false;
    }
    return ok;
}

// The caller holds MixLock. Volume and pitch are copied into the voice, so a pool voice keeps the
// values it started with. A voice that is already active starts over from position 0.
void StartVoice(Voice &voice, const SoundBuffer *sound) {
    voice.sound = sound;
    voice.position = 0.0;
    voice.volume = sound->volume;
    voice.pitch = sound->pitch;
    voice.active = true;
    voice.startOrder = TheMixer().nextStartOrder++;
}

// First idle voice, else the one started longest ago.
Voice &PickPoolVoice() {
    // With every voice busy and start orders of, say, 7, 5 and 9, the voice with 5 is handed out
    // and its sound is cut off.
    Voice *oldest = &TheMixer().pool[0];
    for (Voice &voice : TheMixer().pool) {
        if (!voice.active) return voice;
        if (voice.startOrder < oldest->startOrder) oldest = &voice;
    }
    return *oldest;
}

}  // namespace

extern "C" {

Sound LoadSound(const char *fileName) {
    Sound sound = {};
    std::vector<float> samples;
    const char *why = "no file name";
    if (fileName == nullptr || !DecodeSoundFile(fileName, &samples, &why)) {
        Warn("cannot load sound %s: %s", fileName != nullptr ? fileName : "(null)", why);
        return sound;
    }
    SoundBuffer *buffer = new SoundBuffer;
    // Counted before the move below empties the vector; with two channels, 88200 samples make
    // 44100 frames.
    buffer->frames = static_cast<unsigned>(samples.size() / RLSDL_AUDIO_CHANNELS);
    buffer->samples = std::move(samples);
    {
        std::lock_guard<std::mutex> lock(MixLock());
        TheMixer().sounds.push_back(buffer);
    }
    sound.stream = MixerStream(buffer);
    sound.frameCount = buffer->frames;
    return sound;
}

void UnloadSound(Sound sound) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(MixLock());
        // Voices hold a bare pointer to the buffer, so they must drop it under the lock before the
        // delete below.
        StopVoicesOf(buffer);
        EraseLocked(TheMixer().sounds, buffer);
    }
    delete buffer;
}

void PlaySound(Sound sound) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr) return;
    std::lock_guard<std::mutex> lock(MixLock());
    // Each sound has one voice of its own, so playing it again restarts it instead of overlapping.
    if (AudioLiveLocked()) StartVoice(buffer->own, buffer);
}

void StopSound(Sound sound) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr) return;
    std::lock_guard<std::mutex> lock(MixLock());
    // Clears only the sound's own voice; copies started by PlaySoundMulti play on. The next
    // StartVoice fills in volume and pitch again.
    buffer->own = Voice{};
}

bool IsSoundPlaying(Sound sound) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr) return false;
    std::lock_guard<std::mutex> lock(MixLock());
    return buffer->own.active;
}

void SetSoundVolume(Sound sound, float volume) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr || !std::isfinite(volume)) return;
    std::lock_guard<std::mutex> lock(MixLock());
    // The buffer's value serves later starts, the voice's changes what is playing now; pool voices
    // already started keep theirs.
    buffer->volume = volume;
    buffer->own.volume = volume;
}

// A pitch of zero or less would never reach the end of the sound; it is ignored.
void SetSoundPitch(Sound sound, float pitch) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr || !std::isfinite(pitch) || pitch <= 0.0f) return;
    std::lock_guard<std::mutex> lock(MixLock());
    buffer->pitch = pitch;
    buffer->own.pitch = pitch;
}

void PlaySoundMulti(Sound sound) {
    SoundBuffer *buffer = BufferOf(sound);
    if (buffer == nullptr) return;
    std::lock_guard<std::mutex> lock(MixLock());
    // Picking and starting happen under one lock, so two threads cannot claim the same idle voice.
    if (AudioLiveLocked()) StartVoice(PickPoolVoice(), buffer);
}

void StopSoundMulti(void) {
    std::lock_guard<std::mutex> lock(MixLock());
    // Ends the pool voices of every sound at once.
    for (Voice &voice : TheMixer().pool) voice = Voice{};
}

int GetSoundsPlaying(void) {
    std::lock_guard<std::mutex> lock(MixLock());
    int busy = 0;
    // Sounds started with PlaySound use their own voice and are not counted.
    for (const Voice &voice : TheMixer().pool) busy += voice.active ? 1 : 0;
    return busy;
}

}  // extern "C"
