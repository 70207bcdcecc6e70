// music_page.cpp -- the layer's music player in the browser, on a module whose
// samples are Ogg Vorbis streams: libxmp decodes those with its own
// stb_vorbis, which must stay its own in the static wasm link. Two seconds
// are mixed offline (no sound device needed) and handed to the page as
// window.musicMix, interleaved stereo floats; tests/web/music_page.js saves
// them and test_browser_music.cpp judges them as the desktop test does.
#include <emscripten.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <vector>

namespace {

constexpr int kGameFrames = 120;  // 2 s at 60 frames a second
constexpr int kFrameLength = 735;  // audio frames per 1/60 s at 44100 Hz

std::vector<float> PlayTwoSeconds(Music music) {
    std::vector<float> mix;
    std::vector<float> block(2 * kFrameLength);
    PlayMusicStream(music);
    for (int i = 0; i < kGameFrames; ++i) {
        UpdateMusicStream(music);
        TestAudioMix(block.data(), kFrameLength);
        mix.insert(mix.end(), block.begin(), block.end());
    }
    return mix;
}

}  // namespace

int main() {
    InitAudioDevice();
    TestAudioOffline(true);
    SetMasterVolume(1.0f);
    Music music = LoadMusicStream("ogg_samples.xm");
    std::vector<float> mix;
    if (music.stream.buffer != nullptr) {
        music.looping = false;
        mix = PlayTwoSeconds(music);
        UnloadMusicStream(music);
    }
    CloseAudioDevice();
    // An empty mix says the module did not load.
    EM_ASM({ window.musicMix = Array.from(HEAPF32.subarray($0 >> 2, ($0 >> 2) + $1)); },
           mix.data(), static_cast<int>(mix.size()));
    return 0;
}
