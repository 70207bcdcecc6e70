// fuzz_highscore.cpp -- damaged "userdata.kdat" files through the high-score reader.
//
// Whatever the bytes, the reader gives a score or says why not (and logs it),
// never crashes; a score it accepts reads back the same once written out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scratch.h"
#include "states/HighScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string path = fuzz::WriteScratch("userdata.kdat", data, size);
    const std::optional<int> fromFile = ReadHighScore(path);

    std::string problem;
    const std::optional<int> parsed =
        ParseHighScore(std::string(reinterpret_cast<const char *>(data), size), &problem);
    if (parsed != fromFile) std::abort();          // the file and its text agree
    if (!parsed && problem.empty()) std::abort();  // every rejection says why
    if (parsed && ParseHighScore(HighScoreText(*parsed), nullptr) != parsed) std::abort();
    return 0;
}
