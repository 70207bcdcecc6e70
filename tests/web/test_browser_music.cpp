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

    audiotest::ExpectOggSampleNotes(mix);
}

}  // namespace
