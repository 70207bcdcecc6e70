// bench_audio.cpp -- what sound and music cost: the mixer per second of audio, and
// loading the game's sounds and music at startup.
//
// Mixing runs through the offline hook, the same code the device callback
// runs, driven the way the game drives it: per 1/60 s, one UpdateMusicStream
// and 735 mixed frames. One iteration is one second of audio, so the time per
// iteration divided by one second is the share of one core the audio takes.
// The mix's last step is the limiter: loud voices sum past full scale and keep
// it at work in nearly every frame, quiet ones never reach its threshold.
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

std::string Data(const char *name) { return testkit::SourcePath(std::string("data/") + name); }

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

// A 2 s mono noise burst, centred on 0 and at most `peak` loud: longer than
// one iteration, so every voice plays throughout.
Sound LongSound(double peak) {
    const int frames = 2 * kRate;
    std::vector<double> noise(frames);
    std::uint32_t seed = 12345;
    for (double &sample : noise) {
        seed = seed * 1664525u + 1013904223u;
        sample = peak * (static_cast<double>((seed >> 16) & 0xffff) / 32767.5 - 1.0);
    }
    const testkit::ScratchDir dir;
    const std::string path = dir.File("noise.wav");
    testkit::WriteWav(path, frames, kRate, 1, [&](int i) { return noise[i]; });
    return LoadSound(path.c_str());  // the sound is in memory now; the file may go
}

// Voice levels: quiet ones can never sum past the limiter's threshold (16 x
// 0.06 < 0.98), so its gain stays 1; loud ones (up to 0.5 each) keep it at
// work in nearly every frame.
constexpr double kQuietVoice = 0.06;
constexpr double kLoudVoice = 0.5;

// One second of game frames: update the music (if any), mix 735 frames.
void MixOneSecond(const Music *music, std::vector<float> &buffer) {
    for (int frame = 0; frame < 60; ++frame) {
        if (music != nullptr) UpdateMusicStream(*music);
        TestAudioMix(buffer.data(), kGameFrame);
    }
    benchmark::DoNotOptimize(buffer.data());
}

// range(0): pool voices playing (half at pitch 1, half pitched, which resamples);
// range(1): music track, -1 for none, else an index into kTracks;
// range(2): 0 quiet voices, 1 loud ones (see kQuietVoice).
void BM_MixOneSecond(benchmark::State &state) {
    OpenAudio();
    const int voices = static_cast<int>(state.range(0));
    const int track = static_cast<int>(state.range(1));
    const bool loud = state.range(2) != 0;
    const Sound sound = LongSound(loud ? kLoudVoice : kQuietVoice);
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
    state.SetLabel(std::to_string(voices) + (loud ? " loud" : "") + " voices" +
                   (track >= 0 ? std::string(" + ") + kTracks[track] : ""));
    StopSoundMulti();
    UnloadMusicStream(music);
    UnloadSound(sound);
}
BENCHMARK(BM_MixOneSecond)
    ->Args({0, -1, 0})
    ->Args({16, -1, 0})
    ->Args({16, -1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 2, 0})
    ->Args({16, 0, 0})
    ->Args({16, 1, 0})
    ->Args({16, 2, 0})
    ->Args({16, 1, 1})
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
