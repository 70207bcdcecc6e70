// audio_mixer.cpp -- sums every playing voice and music stream into one stereo
// buffer, and holds the sum under full scale with a limiter.
//
// Voices are resampled by their pitch with linear interpolation: good enough
// for short effects, and at pitch 1 it reduces to an exact copy, so a sound
// at volume v comes out at exactly v times its samples.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio_internal.h"
#include "config.h"

namespace rlsdl {

// The lock and the mixer are never destroyed. A program that ends without
// CloseAudioDevice (programs do) keeps SDL's audio thread running through
// the exit handlers, and that thread mixes from here until the process is
// gone: destroyed statics would hand it freed voice and stream lists.
std::mutex &MixLock() {
    static std::mutex *lock = new std::mutex;
    return *lock;
}

Mixer &TheMixer() {
    static Mixer *mixer = new Mixer;
    return *mixer;
}

bool AudioLiveLocked() { return TheMixer().deviceOpen || TheMixer().offline; }

namespace {

void MixVoice(Voice &voice, float *out, int frames) {
    const SoundBuffer &sound = *voice.sound;
    const float *samples = sound.samples.data();
    const unsigned count = sound.frames;
    double position = voice.position;
    for (int f = 0; f < frames; ++f) {
        const unsigned i = static_cast<unsigned>(position);
        if (i >= count) break;
        const unsigned j = i + 1 < count ? i + 1 : i;
        const float t = static_cast<float>(position - i);
        const float *a = samples + 2 * i;
        const float *b = samples + 2 * j;
        out[2 * f] += (a[0] + (b[0] - a[0]) * t) * voice.volume;
        out[2 * f + 1] += (a[1] + (b[1] - a[1]) * t) * voice.volume;
        position += voice.pitch;
    }
    voice.position = position;
    if (static_cast<unsigned>(position) >= count) {
        voice.active = false;
        voice.sound = nullptr;
    }
}

const float *RingFrame(const MusicBuffer &music, int index) {
    return music.ring.data() + ((music.ringStart + index) % RLSDL_MUSIC_RING_FRAMES) * RLSDL_AUDIO_CHANNELS;
}

// Drains the ring; an empty ring is silence (the program stopped feeding it),
// unless the decoder already reached the end, in which case the track is over.
void MixMusic(MusicBuffer &music, float *out, int frames) {
    double position = music.readFraction;
    int f = 0;
    for (; f < frames; ++f) {
        const int i = static_cast<int>(position);
        if (i >= music.ringCount) break;
        const int j = i + 1 < music.ringCount ? i + 1 : i;
        const float t = static_cast<float>(position - i);
        const float *a = RingFrame(music, i);
        const float *b = RingFrame(music, j);
        out[2 * f] += (a[0] + (b[0] - a[0]) * t) * music.volume;
        out[2 * f + 1] += (a[1] + (b[1] - a[1]) * t) * music.volume;
        position += music.pitch;
    }
    const int consumed = std::min(static_cast<int>(position), music.ringCount);
    music.ringStart = (music.ringStart + consumed) % RLSDL_MUSIC_RING_FRAMES;
    music.ringCount -= consumed;
    music.readFraction = music.ringCount > 0 ? position - consumed : 0.0;
    music.framesPlayed += static_cast<std::uint64_t>(consumed);
    if (music.ringCount == 0 && music.ending) {
        music.playing = false;
        music.ending = false;
    }
}

// The limiter's recovery per frame: the share of the way to the aim the gain
// climbs each frame, a one-pole curve with the release time constant.
float ReleasePerFrame() {
    static const float share =
        static_cast<float>(1.0 - std::exp(-1000.0 / (RLSDL_LIMITER_RELEASE_MS * RLSDL_AUDIO_SAMPLE_RATE)));
    return share;
}

// Master volume, then the limiter. Shots, deaths and music add up past full
// scale; cutting each sample there is heard as crackle. Instead one gain for
// both channels drops, in the frame that needs it, to what keeps that frame
// under the threshold, and climbs back smoothly. It looks at no future frame,
// so it adds no latency. A sum that stays under the threshold, once the gain
// is back at exactly 1, passes sample for sample. The clamp only catches what
// rounding might leave a hair over, or a master volume set above 1.
void ApplyMasterAndLimit(float *out, int frames, float master, float &gain) {
    const float release = ReleasePerFrame();
    for (int f = 0; f < frames; ++f) {
        float *frame = out + RLSDL_AUDIO_CHANNELS * f;
        const float left = frame[0] * master;
        const float right = frame[1] * master;
        if (gain < 1.0f) gain = std::min(1.0f, gain + (RLSDL_LIMITER_RELEASE_AIM - gain) * release);
        const float peak = std::max(std::fabs(left), std::fabs(right));
        if (peak * gain > RLSDL_LIMITER_THRESHOLD) gain = RLSDL_LIMITER_THRESHOLD / peak;
        frame[0] = std::clamp(left * gain, -1.0f, 1.0f);
        frame[1] = std::clamp(right * gain, -1.0f, 1.0f);
    }
}

bool AnythingPlaying(const Mixer &mixer) {
    for (const SoundBuffer *sound : mixer.sounds) {
        if (sound->own.active) return true;
    }
    for (const Voice &voice : mixer.pool) {
        if (voice.active) return true;
    }
    for (const MusicBuffer *music : mixer.musics) {
        if (music->playing && !music->paused) return true;
    }
    return false;
}

}  // namespace

void MixFrames(float *out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * RLSDL_AUDIO_CHANNELS);
    Mixer &mixer = TheMixer();
    bool anything = false;
    for (SoundBuffer *sound : mixer.sounds) {
        if (!sound->own.active) continue;
        MixVoice(sound->own, out, frames);
        anything = true;
    }
    for (Voice &voice : mixer.pool) {
        if (!voice.active) continue;
        MixVoice(voice, out, frames);
        anything = true;
    }
    for (MusicBuffer *music : mixer.musics) {
        if (!music->playing || music->paused) continue;
        MixMusic(*music, out, frames);
        anything = true;
    }
    if (anything) ApplyMasterAndLimit(out, frames, mixer.masterVolume, mixer.limiterGain);
    // Once everything has ended, what follows starts from silence: the gain
    // may start again at 1 without a step anyone could hear.
    if (!AnythingPlaying(mixer)) mixer.limiterGain = 1.0f;
}

void StopVoicesOf(const SoundBuffer *sound) {
    for (Voice &voice : TheMixer().pool) {
        if (voice.sound == sound) voice = Voice{};
    }
}

void StopEverythingLocked() {
    Mixer &mixer = TheMixer();
    for (SoundBuffer *sound : mixer.sounds) sound->own.active = false;
    for (Voice &voice : mixer.pool) voice = Voice{};
    for (MusicBuffer *music : mixer.musics) {
        music->playing = false;
        music->ending = false;
        music->ringCount = 0;
        music->readFraction = 0;
    }
    mixer.limiterGain = 1.0f;
}

}  // namespace rlsdl
