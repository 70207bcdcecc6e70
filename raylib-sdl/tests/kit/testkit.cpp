// testkit.cpp -- scratch folders, WAV bytes and colour checks for tests and benchmarks.
#include "testkit.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testkit {

ScratchDir::ScratchDir(Mode mode) {
    const char *tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X's in place, so the
    // pattern has to be a writable string, and afterwards it holds the real path.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/rlsdl-scratch-XXXXXX";
    // A test without its folder would read and write somewhere unknown: stop here instead.
    if (mkdtemp(&pattern[0]) == nullptr) {
        std::perror("testkit: mkdtemp");
        std::abort();
    }
    path_ = pattern;
    if (mode == Enter) {
        // Saved before the move; a previous_ left empty tells the destructor that the directory
        // never changed.
        previous_ = std::filesystem::current_path().string();
        std::filesystem::current_path(path_);
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Step out first, so the folder is not the working directory when it is removed. The
    // error_code overloads report failure without throwing out of a destructor.
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::File(const std::string &name) const { return path_ + "/" + name; }

std::string ScratchDir::Write(const std::string &name, const std::string &bytes) const {
    const std::string file = File(name);
    WriteFile(file, bytes);
    return file;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string &path, const std::string &bytes) {
    // The temporary stream closes at the end of this statement, so a reader that follows sees the
    // whole file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

namespace {

// Low byte first, as WAV wants: 0x1234 becomes 34 12. The braced list keeps zero bytes, which a C
// string would end at.
void Put16(std::string &out, unsigned v) { out.append({char(v & 0xff), char((v >> 8) & 0xff)}); }
void Put32(std::string &out, unsigned v) { Put16(out, v & 0xffff), Put16(out, v >> 16); }

}  // namespace

std::string WavBytes(int frames, int rate, int channels, const std::function<double(int)> &sample) {
    const unsigned dataBytes = static_cast<unsigned>(frames * channels * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, static_cast<unsigned>(rate));
    Put32(out, static_cast<unsigned>(rate * channels * 2));
    Put16(out, static_cast<unsigned>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int i = 0; i < frames; ++i) {
        // One call per frame, its value repeated on every channel. 0.25 gives 8191.75, stored as
        // 8192; a negative value keeps its two's complement low 16 bits.
        const long value = std::lround(sample(i) * 32767.0);
        for (int c = 0; c < channels; ++c) Put16(out, static_cast<unsigned>(value) & 0xffff);
    }
    return out;
}

void WriteWav(const std::string &path, int frames, int rate, int channels,
              const std::function<double(int)> &sample) {
    WriteFile(path, WavBytes(frames, rate, channels, sample));
}

bool ColorsNear(Color got, Color want, int tolerance) {
    // Channels widen to int, so the difference can go below zero before abs.
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && near(got.a, want.a);
}

std::string ColorText(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace testkit
