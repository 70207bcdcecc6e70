// bench_page.cpp -- a game-like page for the browser benchmark: what a frame
// of Vexmora asks of the browser, without the game. An 800 x 600 background,
// 61 sprites with alpha, 20 bullets and 60 glyph quads drawn by SDL's
// software renderer, an 8-voice audio callback, paced at 60 frames per
// second with emscripten_sleep (ASYNCIFY), as the layer paces the game.
// bench/web/measure.js loads it beside the game and measures both.
#include <SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSprites = 61, kBullets = 20, kGlyphs = 60, kVoices = 8;
constexpr double kFrame = 1.0 / 60.0;

SDL_Texture *MakeTexture(SDL_Renderer *r, int w, int h, bool alpha, uint32_t seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = (x * 7 + y * 13 + seed) & 0xff;
            uint32_t a = 0xff;
            if (alpha) {  // a disc, soft at its edge
                const double dx = x - w / 2.0, dy = y - h / 2.0, d = std::sqrt(dx * dx + dy * dy) / (w / 2.0);
                a = d >= 1.0 ? 0 : static_cast<uint32_t>(255 * std::min(1.0, (1.0 - d) * 4));
            }
            px[static_cast<size_t>(y) * w + x] = (a << 24) | (c << 16) | ((255 - c) << 8) | (seed & 0xff);
        }
    }
    SDL_Texture *t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return t;
}

double phases[kVoices];

void Mix(void *, Uint8 *stream, int len) {
    float *out = reinterpret_cast<float *>(stream);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    for (int i = 0; i < frames; ++i) {
        float s = 0.0f;
        for (int v = 0; v < kVoices; ++v) {
            phases[v] += (220.0 + 55.0 * v) / 44100.0;
            if (phases[v] >= 1.0) phases[v] -= 1.0;
            s += 0.02f * static_cast<float>(std::sin(6.283185307 * phases[v]));
        }
        out[2 * i] = out[2 * i + 1] = s;
    }
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window *window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer *r = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture *background = MakeTexture(r, kWidth, kHeight, false, 1);
    SDL_Texture *sprite = MakeTexture(r, 48, 48, true, 2);
    SDL_Texture *bullet = MakeTexture(r, 6, 14, true, 3);
    SDL_Texture *glyph = MakeTexture(r, 10, 16, true, 4);

    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Mix;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio != 0) SDL_PauseAudioDevice(audio, 0);

    double deadline = SDL_GetTicks64() / 1000.0;
    for (long frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderCopy(r, background, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            SDL_Rect d{static_cast<int>((i * 97 + frame * (1 + i % 3)) % kWidth), (i * 53 + frame) % kHeight, 48, 48};
            SDL_RenderCopy(r, sprite, nullptr, &d);
        }
        for (int i = 0; i < kBullets; ++i) {
            SDL_Rect d{(i * 41) % kWidth, kHeight - static_cast<int>((frame * 6 + i * 30) % kHeight), 6, 14};
            SDL_RenderCopy(r, bullet, nullptr, &d);
        }
        for (int i = 0; i < kGlyphs; ++i) {
            SDL_Rect d{10 + (i % 40) * 12, 25 + (i / 40) * 550, 10, 16};
            SDL_RenderCopy(r, glyph, nullptr, &d);
        }
        SDL_RenderPresent(r);
        // Whole frames from the previous deadline; after a stall, start afresh.
        const double now = SDL_GetTicks64() / 1000.0;
        deadline += kFrame;
        if (now - deadline > kFrame) deadline = now;
        emscripten_sleep(deadline > now ? static_cast<unsigned>(std::lround((deadline - now) * 1000)) : 0);
    }
}
