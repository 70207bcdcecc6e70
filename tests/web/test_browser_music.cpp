// test_browser_music.cpp -- the layer's music player in the browser, on a
// module whose samples are Ogg Vorbis streams (raylib-sdl's fixture
// ogg_samples.xm), judged as the desktop's MusicWithOggSamples test judges
// it: each note heard at its pitch and level, silence between them. The two
// seconds were mixed by tests/web/page in Chromium and saved by
// tests/web/music_page.js. A wrong stb_vorbis in the wasm link traps there
// instead.
//
// VEXMORA_WEB_RESULTS names the results folder (scripts/web-play.sh sets
// it); without it the test is skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../raylib-sdl/tests/test_audio_support.h"

namespace {

using audiotest::Peak;
using audiotest::Rms;
using audiotest::ZeroCrossingsPerSecond;

constexpr double kOneSecond = 44100;

std::string ResultFile(const std::string &name) {
    return std::string(std::getenv("VEXMORA_WEB_RESULTS")) + "/music/" + name;
}

TEST(BrowserMusic, OggSampledModulePlaysEachNoteAtItsPitchAndLevel) {
    if (std::getenv("VEXMORA_WEB_RESULTS") == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
    std::ifstream report(ResultFile("music.json"));
    ASSERT_TRUE(report.is_open()) << "the browser script wrote no music.json";
    const nlohmann::json results = nlohmann::json::parse(report, nullptr, false);
    ASSERT_FALSE(results.is_discarded());
    EXPECT_FALSE(results.contains("failure")) << results.value("failure", "");
    EXPECT_TRUE(results.value("errors", nlohmann::json::array()).empty()) << results["errors"].dump();

    std::ifstream in(ResultFile("music-mix.f32"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> mix(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(mix.size() * sizeof(float)),
              reinterpret_cast<char *>(mix.data()));
    ASSERT_GE(mix.size(), 2 * static_cast<size_t>(1.9 * kOneSecond)) << "the module did not load or play";

    struct Note {
        double from, to;  // a stretch of seconds well inside the note
        double hz;
    };
    for (const Note note : {Note{0.1, 0.5, 440.0}, Note{1.06, 1.46, 660.0}}) {
        SCOPED_TRACE(testing::Message() << note.hz << " Hz");
        const auto from = mix.begin() + 2 * static_cast<long>(note.from * kOneSecond);
        const auto to = mix.begin() + 2 * static_cast<long>(note.to * kOneSecond);
        const std::vector<float> part(from, to);
        EXPECT_GT(Rms(part, 0, part.size()), 0.05) << "the sample should be heard";
        EXPECT_LT(Peak(part), 0.9f) << "half-scale samples should not come out near full scale";
        EXPECT_NEAR(ZeroCrossingsPerSecond(part, static_cast<int>(part.size() / 2)), 2 * note.hz, 0.03 * note.hz);
    }
    EXPECT_LT(Rms(mix, 2 * static_cast<size_t>(0.7 * kOneSecond), 2 * static_cast<size_t>(0.9 * kOneSecond)), 1e-3)
        << "silence between the notes";
}

}  // namespace
