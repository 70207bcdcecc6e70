// testkit.h -- what every test and benchmark built on the layer repeats: a
// scratch folder, a WAV file of known samples, and a colour check. All in
// namespace testkit:
//
//   ScratchDir dir;                           // a fresh folder under $TMPDIR or /tmp, removed with its files
//   ScratchDir home(ScratchDir::Enter);       // the same, and the working directory while it lives
//   dir.File("tone.wav")                      // a path inside it
//   dir.Write("bad.png", bytes)               // a file of those bytes inside it; returns its path
//   ReadFile(path)                            // all its bytes; "" when it cannot be read
//   WriteFile(path, bytes)                    // replaces whatever was there
//   WavBytes(frames, rate, channels, sample)  // a 16-bit PCM WAV; sample(i) in -1..1 for frame i
//   WriteWav(path, frames, rate, channels, sample)  // the same, written to `path`
//   ColorsNear(got, want, tolerance)          // every channel, alpha too, within `tolerance`
//   ColorText(c)                              // "(r, g, b, a)"
//   SourcePath("data/shot.wav")               // a file of the source tree, by its path from the top
//
// testkit_gtest.h adds SameColor: ColorsNear as a GoogleTest assertion that
// prints both colours when it fails.
#ifndef RLSDL_TESTKIT_H
#define RLSDL_TESTKIT_H

#include <raylib.h>

#include <functional>
#include <string>

namespace testkit {

class ScratchDir {
public:
    enum Mode { Stay, Enter };
    explicit ScratchDir(Mode mode = Stay);  // aborts with one line when no folder can be made
    ~ScratchDir();                          // back to the previous working directory (Enter), then removed
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    std::string File(const std::string &name) const;                             // path()/name
    std::string Write(const std::string &name, const std::string &bytes) const;  // returns File(name)

private:
    std::string path_;
    std::string previous_;  // the working directory before Enter; empty for Stay
};

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &bytes);

std::string WavBytes(int frames, int rate, int channels, const std::function<double(int)> &sample);
void WriteWav(const std::string &path, int frames, int rate, int channels,
              const std::function<double(int)> &sample);

bool ColorsNear(Color got, Color want, int tolerance = 0);
std::string SourcePath(const std::string &relative);
std::string ColorText(Color c);

}  // namespace testkit

#endif  // RLSDL_TESTKIT_H
