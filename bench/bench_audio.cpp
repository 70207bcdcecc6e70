// bench_audio.cpp -- what sound and music cost: the mixer per second of audio, and
// loading the game's sounds and music at startup.
//
// Mixing runs through the offline hook, the same code the device callback
// runs, driven the way the game drives it: per 1/60 s, one UpdateMusicStream
// and 735 mixed frames. One iteration is one second of audio, so the time per
// iteration divided by one second is the share of one core the audio takes.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <raylib_testhooks.h>
#include <stdlib.h>
#include <testkit.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kGameFrame = 735;  // audio frames per 1/60 s

std::string Data(const char *name) { return std::string(VEXMORA_DATA_DIR) + "/" + name; }

const char *const kEffects[] = {
    "tink.wav",
    "shot.wav",
    "scratch.wav",
    "morvok_sounds/death1.wav",
    "morvok_sounds/death2.wav",
    "morvok_sounds/speak1.wav",
    "morvok_sounds/speak2.wav",
    "morvok_sounds/sheisse-koph.wav",
};
const char *const kTracks[] = {"menu_music.ogg", "sacredwar.ogg", "dailyagony.xm"};

void OpenAudio() {
    static const bool once = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // a real device would mix the same voices twice
        InitAudioDevice();
        TestAudioOffline(true);
        return true;
    }();
    (void)once;
}

// A 2 s mono noise burst: longer than one iteration, so every voice plays throughout.
Sound LongSound() {
    const int frames = 2 * kRate;
    std::vector<int> noise(frames);
    std::uint32_t seed = 12345;
    for (int &sample : noise) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<int>((seed >> 16) & 0x1fff);  // quiet: 16 of them stay below full scale
    }
    const testkit::ScratchDir dir;
    const std::string path = dir.File("noise.wav");
    testkit::WriteWav(path, frames, kRate, 1, [&](int i) { return noise[i] / 32767.0; });
    return LoadSound(path.c_str());  // the sound is in memory now; the file may go
}

// One second of game frames: update the music (if any), mix 735 frames.
void MixOneSecond(const Music *music, std::vector<float> &buffer) {
    for (int frame = 0; frame < 60; ++frame) {
        if (music != nullptr) UpdateMusicStream(*music);
        TestAudioMix(buffer.data(), kGameFrame);
    }
    benchmark::DoNotOptimize(buffer.data());
}

// range(0): pool voices playing (half at pitch 1, half pitched, which resamples);
// range(1): music track, -1 for none, else an index into kTracks.
void BM_MixOneSecond(benchmark::State &state) {
    OpenAudio();
    const int voices = static_cast<int>(state.range(0));
    const int track = static_cast<int>(state.range(1));
    const Sound sound = LongSound();
    Music music{};
    if (track >= 0) {
        music = LoadMusicStream(Data(kTracks[track]).c_str());
        PlayMusicStream(music);
    }
    std::vector<float> buffer(kGameFrame * 2);
    for (auto _ : state) {
        state.PauseTiming();
        StopSoundMulti();
        for (int v = 0; v < voices; ++v) {
            SetSoundPitch(sound, v % 2 == 0 ? 1.0f : 0.8f + 0.05f * static_cast<float>(v % 8));
            PlaySoundMulti(sound);
        }
        state.ResumeTiming();
        MixOneSecond(track >= 0 ? &music : nullptr, buffer);
    }
    state.SetLabel(std::to_string(voices) + " voices" +
                   (track >= 0 ? std::string(" + ") + kTracks[track] : ""));
    StopSoundMulti();
    UnloadMusicStream(music);
    UnloadSound(sound);
}
BENCHMARK(BM_MixOneSecond)
    ->Args({0, -1})
    ->Args({16, -1})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({16, 2})
    ->Unit(benchmark::kMillisecond);

void BM_LoadAllSounds(benchmark::State &state) {
    OpenAudio();
    for (auto _ : state) {
        std::vector<Sound> sounds;
        for (const char *name : kEffects) sounds.push_back(LoadSound(Data(name).c_str()));
        state.PauseTiming();
        for (const Sound &sound : sounds) UnloadSound(sound);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond);

// LoadMusicStream plus the first UpdateMusicStream: what the game pays before
// a track is heard (the rest is decoded as it plays).
void BM_LoadMusicStream(benchmark::State &state) {
    OpenAudio();
    const char *name = kTracks[state.range(0)];
    for (auto _ : state) {
        const Music music = LoadMusicStream(Data(name).c_str());
        PlayMusicStream(music);
        UpdateMusicStream(music);
        state.PauseTiming();
        UnloadMusicStream(music);
        state.ResumeTiming();
    }
    state.SetLabel(name);
}
BENCHMARK(BM_LoadMusicStream)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
