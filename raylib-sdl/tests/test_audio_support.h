// test_audio_support.h -- helpers for the audio tests: WAV and XM files (the
// scratch folder and the WAV writer come from the test kit), and the offline
// mix read back as samples.
#ifndef RAYLIB_SDL_TEST_AUDIO_SUPPORT_H
#define RAYLIB_SDL_TEST_AUDIO_SUPPORT_H

#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>
#include <testkit_gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kGameFrame = 735;  // audio frames per 1/60 s at 44100 Hz

using testkit::CaptureOutput;
using testkit::CountLines;
using testkit::ScratchDir;
using testkit::WriteWav;

inline void WriteBytes(const std::string &path, const std::vector<std::uint8_t> &bytes) {
    testkit::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string &path) {
    const std::string bytes = testkit::ReadFile(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Little-endian byte writer for the file formats below.
struct Bytes {
    std::vector<std::uint8_t> data;
    void U8(unsigned v) { data.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) { U8(v & 0xff), U8((v >> 8) & 0xff); }
    void U32(unsigned v) { U16(v & 0xffff), U16(v >> 16); }
    void Text(const std::string &s, size_t width) {
        for (size_t i = 0; i < width; ++i) U8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void Zeros(size_t n) { data.insert(data.end(), n, 0); }
};

// The float value the mixer sees for a 16-bit sample written from `v`.
inline float AsMixed(double v) { return static_cast<float>(std::lround(v * 32767.0) / 32768.0); }

inline void WriteSineWav(const std::string &path, int frames, double hz, double amplitude) {
    WriteWav(path, frames, 44100, 1,
             [=](int i) { return amplitude * std::sin(2 * M_PI * hz * i / 44100.0); });
}

inline void WriteConstantWav(const std::string &path, int frames, double value) {
    WriteWav(path, frames, 44100, 1, [=](int) { return value; });
}

// A two-channel XM module: one pattern of `rows` rows at speed 3 and 150 BPM
// (50 ms a row), both channels holding a looped sine-cycle instrument from
// row 0 to the end. It lasts rows * 0.05 s.
inline std::vector<std::uint8_t> MakeXm(int rows) {
    Bytes b;
    b.Text("Extended Module: ", 17), b.Text("audio test", 20), b.U8(0x1a), b.Text("test writer", 20);
    b.U16(0x0104), b.U32(276);
    b.U16(1), b.U16(0), b.U16(2), b.U16(1), b.U16(1), b.U16(1), b.U16(3), b.U16(150);
    b.Zeros(256);  // order table: pattern 0
    b.U32(9), b.U8(0), b.U16(rows), b.U16(rows * 2 * 5);
    for (int row = 0; row < rows; ++row) {
        const bool first = row == 0;
        b.U8(first ? 49 : 0), b.U8(first ? 1 : 0), b.U8(0), b.U8(0), b.U8(0);  // C-4
        b.U8(first ? 56 : 0), b.U8(first ? 1 : 0), b.U8(0), b.U8(0), b.U8(0);  // G-4
    }
    b.U32(263), b.Text("sine", 22), b.U8(0), b.U16(1), b.U32(40);
    b.Zeros(96 + 48 + 48 + 2 + 3 + 3 + 2 + 4), b.U16(0), b.Zeros(22);
    const int sampleLength = 64;
    b.U32(sampleLength), b.U32(0), b.U32(sampleLength);
    b.U8(48), b.U8(0), b.U8(1), b.U8(128), b.U8(0), b.U8(0), b.Text("sine", 22);
    int previous = 0;
    for (int i = 0; i < sampleLength; ++i) {
        const int value = static_cast<int>(std::lround(100 * std::sin(2 * M_PI * i / sampleLength)));
        b.U8(static_cast<unsigned>(value - previous) & 0xff);  // XM stores deltas
        previous = value;
    }
    return b.data;
}

// The offline mix, read back as interleaved stereo samples.
inline std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    TestAudioMix(out.data(), frames);
    return out;
}

// The mix comes out TestAudioDelayFrames() late: the limiter looks that far
// ahead. Heard(frames) mixes that many more and drops the first delay's worth,
// so it holds what the voices played over their next `frames` frames.
inline std::vector<float> Heard(int frames) {
    const int late = TestAudioDelayFrames();
    std::vector<float> mix = Mix(frames + late);
    mix.erase(mix.begin(), mix.begin() + 2 * late);
    return mix;
}

// Mixes silence until everything played so far is out and the limiter rests.
inline void LetOut() { Mix(TestAudioDelayFrames() + 1); }

// Samples (both channels) of the delay at the start of a mix.
inline size_t DelaySamples() { return 2 * static_cast<size_t>(TestAudioDelayFrames()); }

// What a frame loop does: one UpdateMusicStream per 1/60 s of audio.
inline std::vector<float> PlayFrames(Music music, int gameFrames) {
    std::vector<float> all;
    for (int i = 0; i < gameFrames; ++i) {
        UpdateMusicStream(music);
        const std::vector<float> block = Mix(kGameFrame);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

// Frames up to and including the last one with any sample above `floor`.
inline int AudibleFrames(const std::vector<float> &mix, float floor = 1e-4f) {
    for (size_t i = mix.size(); i > 0; --i) {
        if (std::fabs(mix[i - 1]) > floor) return static_cast<int>((i - 1) / 2 + 1);
    }
    return 0;
}

inline float Peak(const std::vector<float> &mix, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, mix.size()); ++i) peak = std::max(peak, std::fabs(mix[i]));
    return peak;
}

inline double Rms(const std::vector<float> &mix, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, mix.size());
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(mix[i]) * mix[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Sign changes of the left channel per second of audio.
inline double ZeroCrossingsPerSecond(const std::vector<float> &mix, int frames) {
    int crossings = 0;
    for (int i = 1; i < frames; ++i) {
        if ((mix[2 * i - 2] < 0) != (mix[2 * i] < 0)) ++crossings;
    }
    return crossings * 44100.0 / frames;
}

// Two seconds of ogg_samples.xm's mix (tools/gen_oxm.py) as it must sound,
// wherever it was mixed: row 0 a 440 Hz tone, row 8 (0.96 s) a 660 Hz one,
// each 0.6 s at half scale, heard at its pitch and level, with silence
// between them.
inline void ExpectOggSampleNotes(const std::vector<float> &mix) {
    constexpr double kSecond = 44100.0;
    const auto at = [&](double seconds) { return 2 * static_cast<size_t>(seconds * kSecond); };
    struct Note {
        double from, to;  // a stretch of seconds well inside the note
        double hz;
    };
    for (const Note note : {Note{0.1, 0.5, 440.0}, Note{1.06, 1.46, 660.0}}) {
        SCOPED_TRACE(testing::Message() << note.hz << " Hz");
        const std::vector<float> part(mix.begin() + static_cast<long>(at(note.from)),
                                      mix.begin() + static_cast<long>(at(note.to)));
        EXPECT_GT(Rms(part, 0, part.size()), 0.05) << "the sample should be heard";
        EXPECT_LT(Peak(part), 0.9f) << "half-scale samples should not come out near full scale";
        EXPECT_NEAR(ZeroCrossingsPerSecond(part, static_cast<int>(part.size() / 2)), 2 * note.hz, 0.03 * note.hz);
    }
    EXPECT_LT(Rms(mix, at(0.7), at(0.9)), 1e-3) << "silence between the notes";
}

}  // namespace audiotest

#endif  // RAYLIB_SDL_TEST_AUDIO_SUPPORT_H
