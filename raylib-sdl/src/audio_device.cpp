// audio_device.cpp -- opens SDL's output device and runs the mixer in its callback.
//
// The device is opened as 32-bit float stereo at the mix rate (config.h) with no format
// changes allowed, so SDL converts for odd hardware and the mixer only ever
// sees one format. Without a device audio stays off: play calls do nothing and
// the program runs silent.
//
// A platform may hold the output (the browser: until the player's first
// key, click or tap, and again after a phone's call), and no callback runs
// meanwhile. Whatever was played then would wait and ring out when it runs:
// a start-up sound seconds late, over whatever follows. So while it is held,
// the platform tells the mixer how much time went by (platform.h), the
// sounds keep their real time and one that has ended by then is never heard.
// Music is left where it is: a track started meanwhile begins when the
// output runs, as the player's first sound.
#include <raylib_testhooks.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "audio_internal.h"
#include "config.h"
#include "platform.h"

using namespace rlsdl;

namespace {

SDL_AudioDeviceID gDevice = 0;  // main thread only

void AudioCallback(void *, Uint8 *stream, int bytes) {
    float *out = reinterpret_cast<float *>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * RLSDL_AUDIO_CHANNELS);
    std::lock_guard<std::mutex> lock(MixLock());
    if (TheMixer().offline) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    MixFrames(out, frames);
}

SDL_AudioDeviceID OpenDevice() {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = RLSDL_AUDIO_SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = RLSDL_AUDIO_CHANNELS;
    want.samples = RLSDL_AUDIO_DEVICE_BUFFER_FRAMES;
    want.callback = AudioCallback;
    SDL_AudioSpec have;
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

void SkipVoice(Voice &voice, double frames) {
    voice.position += frames * voice.pitch;
    if (voice.sound == nullptr || voice.position >= voice.sound->frames) voice = Voice{};
}

// Called by the platform for as long as it holds the output (platform.h).
void MoveHeldSounds(int elapsedMs) {
    const double frames = elapsedMs * (RLSDL_AUDIO_SAMPLE_RATE / 1000.0);
    std::lock_guard<std::mutex> lock(MixLock());
    for (SoundBuffer *sound : TheMixer().sounds) {
        if (sound->own.active) SkipVoice(sound->own, frames);
    }
    for (Voice &voice : TheMixer().pool) {
        if (voice.active) SkipVoice(voice, frames);
    }
}

}  // namespace

extern "C" {

void InitAudioDevice(void) {
    if (gDevice != 0) return;
    AskForStrictWav();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Warn("audio off, no audio system: %s", SDL_GetError());
        return;
    }
    gDevice = OpenDevice();
    if (gDevice == 0) {
        Warn("audio off, cannot open the default output device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(MixLock());
        TheMixer().deviceOpen = true;
    }
    SDL_PauseAudioDevice(gDevice, 0);
    PlatformAudioOpened(MoveHeldSounds);
}

void CloseAudioDevice(void) {
    if (gDevice == 0) return;
    PlatformAudioClosing();
    {
        std::lock_guard<std::mutex> lock(MixLock());
        TheMixer().deviceOpen = false;
        StopEverythingLocked();
    }
    // Closing waits for a running callback, which takes the lock: never hold it here.
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsAudioDeviceReady(void) { return gDevice != 0; }

void SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) return;
    std::lock_guard<std::mutex> lock(MixLock());
    TheMixer().masterVolume = volume < 0.0f ? 0.0f : volume;
}

void TestAudioOffline(bool on) {
    std::lock_guard<std::mutex> lock(MixLock());
    TheMixer().offline = on;
}

void TestAudioMix(float *out, int frames) {
    if (out == nullptr || frames <= 0) return;
    std::lock_guard<std::mutex> lock(MixLock());
    MixFrames(out, frames);
}

int TestAudioSampleRate(void) { return RLSDL_AUDIO_SAMPLE_RATE; }

float TestAudioLimiterThreshold(void) { return RLSDL_LIMITER_THRESHOLD; }

int TestAudioDelayFrames(void) { return rlsdl::Limiter::kAhead; }

}  // extern "C"
