// audio_mixer.cpp -- sums every playing voice and music stream into one stereo
// buffer, and holds the sum under full scale with a look-ahead limiter (the
// mix comes out 2 ms late for it).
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

// What the newest frame lets the gain be: at once no more than keeps it under
// the threshold, then climbing back toward 1 with the release.
float AllowedGain(Limiter &limiter, float peak) {
    float allowed = limiter.allowed;
    if (allowed < 1.0f) {
        allowed = std::min(1.0f, allowed + (RLSDL_LIMITER_RELEASE_AIM - allowed) * ReleasePerFrame());
    }
    if (peak > RLSDL_LIMITER_THRESHOLD) allowed = std::min(allowed, RLSDL_LIMITER_THRESHOLD / peak);
    limiter.allowed = allowed;
    return allowed;
}

// The lowest gain any frame of the last kWindow allows. The queue holds rising
// values: a newcomer outlives every larger one before it, which can then never
// be the lowest. A 1 is never queued: an empty queue means 1.
float LowestOverWindow(Limiter &limiter, float allowed) {
    constexpr int kWindow = Limiter::kWindow;
    if (limiter.lowCount > 0 && limiter.frame - limiter.lowFrame[limiter.lowFirst] >= kWindow) {
        limiter.lowFirst = (limiter.lowFirst + 1) % kWindow;
        --limiter.lowCount;
    }
    while (limiter.lowCount > 0 && limiter.lowValue[(limiter.lowFirst + limiter.lowCount - 1) % kWindow] >= allowed) {
        --limiter.lowCount;
    }
    if (allowed < 1.0f) {
        const int back = (limiter.lowFirst + limiter.lowCount) % kWindow;
        limiter.lowValue[back] = allowed;
        limiter.lowFrame[back] = limiter.frame;
        ++limiter.lowCount;
    }
    return limiter.lowCount > 0 ? limiter.lowValue[limiter.lowFirst] : 1.0f;
}

// The gain for the frame leaving the delay: the mean of the window's lowest
// over the kWindow frames from it to the newest. Each of those windows holds
// the leaving frame, so the mean never exceeds what that frame allows, and a
// peak's lowest enters the mean one kWindow-th at a time: a ramp of kAhead
// frames down to it. With no cut left in the sum the gain is exactly 1.
double SmoothedGain(Limiter &limiter, float lowest) {
    const double cut = 1.0 - lowest;
    double &oldest = limiter.cut[limiter.cutSlot];
    limiter.cutsAboveZero += (cut > 0.0) - (oldest > 0.0);
    limiter.cutSum += cut - oldest;
    oldest = cut;
    if (++limiter.cutSlot == Limiter::kWindow) limiter.cutSlot = 0;
    if (limiter.cutsAboveZero == 0) limiter.cutSum = 0.0;  // what the running sum kept of rounding
    return 1.0 - limiter.cutSum / Limiter::kWindow;
}

// Master volume, then the limiter. Shots, deaths and music add up past full
// scale; cutting each sample there is heard as crackle, and so is a gain that
// drops to what each frame needs as it comes (flat tops while a peak rises).
// So the mix is delayed by the look-ahead, and one gain for both channels
// ramps down over it to what the peak needs, reaching that at the peak, then
// climbs back smoothly. A sum that stays under the threshold comes out
// delayed, sample for sample. The clamp only catches what rounding might
// leave a hair over.
void ApplyMasterAndLimit(float *out, int frames, float master, Limiter &limiter) {
    constexpr float kMost = RLSDL_LIMITER_THRESHOLD;
    for (int f = 0; f < frames; ++f) {
        float *frame = out + RLSDL_AUDIO_CHANNELS * f;
        const float left = frame[0] * master;
        const float right = frame[1] * master;
        const float allowed = AllowedGain(limiter, std::max(std::fabs(left), std::fabs(right)));
        const double gain = SmoothedGain(limiter, LowestOverWindow(limiter, allowed));
        float *delayed = limiter.delayed + RLSDL_AUDIO_CHANNELS * limiter.delaySlot;
        frame[0] = std::clamp(static_cast<float>(delayed[0] * gain), -kMost, kMost);
        frame[1] = std::clamp(static_cast<float>(delayed[1] * gain), -kMost, kMost);
        delayed[0] = left;
        delayed[1] = right;
        if (++limiter.delaySlot == Limiter::kAhead) limiter.delaySlot = 0;
        ++limiter.frame;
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
    Limiter &limiter = mixer.limiter;
    if (!anything && limiter.soundInside == 0) return;  // silence in, silence inside: silence out
    ApplyMasterAndLimit(out, frames, mixer.masterVolume, limiter);
    limiter.soundInside = anything ? Limiter::kAhead : std::max(0, limiter.soundInside - frames);
    // Once everything has ended and been let out, what follows starts from
    // silence: the limiter may start again from rest without a step anyone
    // could hear.
    if (limiter.soundInside == 0 && !AnythingPlaying(mixer)) limiter = Limiter{};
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
    mixer.limiter = Limiter{};
}

}  // namespace rlsdl
