// audio_music_decoders.cpp -- streaming decoders for music: OGG Vorbis and XM modules.
//
// Both hand out stereo float at the mixer rate, a chunk at a time, and say
// where the track ends; looping is decided by the stream, not the decoder, so
// a rewound track always starts at its first frame.
#include <xmp.h>

#include <algorithm>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio_internal.h"
#include "config.h"

namespace rlsdl {

namespace {

constexpr int kOggContext = 1;  // Music.ctxType of an OGG stream; ctxData is its stb_vorbis
constexpr int kXmContext = 2;   // Music.ctxType of an XM stream; ctxData is its xmp_context

// stb_vorbis at the file's own rate and channels, through an SDL_AudioStream
// that makes stereo at the mixer rate. At the end of the file silence goes in
// behind the last chunk to push its tail out of SDL's resampler, and reads
// stop at the track's length, so a loop has neither a gap nor a cut.
class OggDecoder : public MusicDecoder {
public:
    OggDecoder(stb_vorbis *vorbis, SDL_AudioStream *convert, const stb_vorbis_info &info)
        : vorbis_(vorbis), convert_(convert), channels_(info.channels) {
        length_ =
            FramesAtMixRate(stb_vorbis_stream_length_in_samples(vorbis), static_cast<int>(info.sample_rate));
        native_.resize(static_cast<size_t>(RLSDL_MUSIC_OGG_CHUNK_FRAMES) * channels_);
    }
    ~OggDecoder() override {
        SDL_FreeAudioStream(convert_);
        stb_vorbis_close(vorbis_);
    }

    int Read(float *out, int frames) override {
        const int wanted = frames * RLSDL_AUDIO_CHANNELS * static_cast<int>(sizeof(float));
        while (!eof_ && SDL_AudioStreamAvailable(convert_) < wanted) DecodeChunk();
        const int got = SDL_AudioStreamGet(convert_, out, wanted);
        unsigned given = got > 0 ? static_cast<unsigned>(got) / (RLSDL_AUDIO_CHANNELS * sizeof(float)) : 0;
        if (length_ > 0) given = std::min(given, length_ - std::min(produced_, length_));
        produced_ += given;
        return static_cast<int>(given);
    }
    bool Rewind() override {
        SDL_AudioStreamClear(convert_);
        eof_ = false;
        produced_ = 0;
        return stb_vorbis_seek_start(vorbis_) != 0;
    }
    unsigned LengthFrames() const override { return length_; }
    int ContextType() const override { return kOggContext; }
    void *Context() override { return vorbis_; }

private:
    void DecodeChunk() {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, native_.data(),
                                                                    static_cast<int>(native_.size()));
        if (frames <= 0) {
            eof_ = true;
            if (length_ > 0) PutSilence(RLSDL_RESAMPLER_TAIL_FRAMES);
            SDL_AudioStreamFlush(convert_);
            return;
        }
        const int bytes = frames * channels_ * static_cast<int>(sizeof(float));
        if (SDL_AudioStreamPut(convert_, native_.data(), bytes) != 0) eof_ = true;
    }

    void PutSilence(int frames) {
        std::fill(native_.begin(), native_.end(), 0.0f);
        for (int left = frames; left > 0; left -= RLSDL_MUSIC_OGG_CHUNK_FRAMES) {
            const int chunk = std::min(left, RLSDL_MUSIC_OGG_CHUNK_FRAMES);
            SDL_AudioStreamPut(convert_, native_.data(), chunk * channels_ * static_cast<int>(sizeof(float)));
        }
    }

    stb_vorbis *vorbis_;
    SDL_AudioStream *convert_;
    int channels_;
    unsigned length_ = 0;    // 0 when the file does not say; then reads run to the decoder's end
    unsigned produced_ = 0;  // frames handed out since the last rewind
    bool eof_ = false;
    std::vector<float> native_;
};

// libxmp renders 16-bit stereo at the mixer rate one tick ("frame") at a time.
// The module's end is where libxmp's loop counter first moves.
class XmDecoder : public MusicDecoder {
public:
    explicit XmDecoder(xmp_context context) : context_(context) {
        xmp_frame_info info;
        xmp_get_frame_info(context_, &info);
        length_ = static_cast<unsigned>(
            static_cast<double>(info.total_time) * RLSDL_AUDIO_SAMPLE_RATE / 1000.0 + 0.5);
    }
    ~XmDecoder() override {
        xmp_end_player(context_);
        xmp_release_module(context_);
        xmp_free_context(context_);
    }

    int Read(float *out, int frames) override {
        int got = 0;
        while (got < frames) {
            if (pendingAt_ == pending_.size()) {
                if (ended_ || !RenderTick()) break;
                continue;
            }
            const size_t take = std::min(pending_.size() - pendingAt_,
                                         static_cast<size_t>(frames - got) * RLSDL_AUDIO_CHANNELS);
            std::copy_n(pending_.begin() + static_cast<long>(pendingAt_), take,
                        out + got * RLSDL_AUDIO_CHANNELS);
            pendingAt_ += take;
            got += static_cast<int>(take / RLSDL_AUDIO_CHANNELS);
        }
        return got;
    }
    bool Rewind() override {
        xmp_end_player(context_);
        pending_.clear();
        pendingAt_ = 0;
        ended_ = xmp_start_player(context_, RLSDL_AUDIO_SAMPLE_RATE, 0) != 0;
        return !ended_;
    }
    unsigned LengthFrames() const override { return length_; }
    int ContextType() const override { return kXmContext; }
    void *Context() override { return context_; }

private:
    bool RenderTick() {
        xmp_frame_info info;
        if (xmp_play_frame(context_) != 0) return Finish();
        xmp_get_frame_info(context_, &info);
        if (info.loop_count > 0) return Finish();
        const short *pcm = static_cast<const short *>(info.buffer);
        const int samples = info.buffer_size / static_cast<int>(sizeof(short));
        pending_.resize(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i) pending_[i] = pcm[i] / 32768.0f;
        pendingAt_ = 0;
        return true;
    }
    bool Finish() {
        ended_ = true;
        return false;
    }

    xmp_context context_;
    unsigned length_ = 0;
    bool ended_ = false;
    std::vector<float> pending_;
    size_t pendingAt_ = 0;
};

}  // namespace

std::unique_ptr<MusicDecoder> OpenOggMusic(const char *path, const char **why) {
    stb_vorbis *vorbis = OpenCheckedOgg(path, why);
    if (vorbis == nullptr) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    SDL_AudioStream *convert = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info.channels),
                                                  static_cast<int>(info.sample_rate), AUDIO_F32SYS,
                                                  RLSDL_AUDIO_CHANNELS, RLSDL_AUDIO_SAMPLE_RATE);
    if (convert == nullptr) {
        stb_vorbis_close(vorbis);
        *why = "cannot convert its channel layout or rate";
        return nullptr;
    }
    return std::make_unique<OggDecoder>(vorbis, convert, info);
}

std::unique_ptr<MusicDecoder> OpenXmMusic(const char *path, const char **why) {
    if (!XmFileIsWhole(path, why)) return nullptr;
    xmp_context context = xmp_create_context();
    if (context == nullptr) {
        *why = "out of memory";
        return nullptr;
    }
    if (xmp_load_module(context, path) != 0) {
        xmp_free_context(context);
        *why = "not a readable XM module";
        return nullptr;
    }
    if (xmp_start_player(context, RLSDL_AUDIO_SAMPLE_RATE, 0) != 0) {
        xmp_release_module(context);
        xmp_free_context(context);
        *why = "the module player cannot start";
        return nullptr;
    }
    return std::make_unique<XmDecoder>(context);
}

}  // namespace rlsdl
