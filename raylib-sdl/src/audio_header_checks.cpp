// audio_header_checks.cpp -- checks on a sound file's headers before a decoder trusts them.
//
// stb_vorbis trusts the lengths in the comment header: a damaged file that
// claims more comments, or longer ones, than the header holds makes it write
// past its buffers or free pointers it never set (both found by the fuzzer).
// Real comment headers are a few hundred bytes, so we put the first two
// packets together ourselves and refuse the file when a length overruns. The
// sample rate, of OGG and WAV files alike, must be one a real file has, or the
// resampler would be asked for gigabytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio_internal.h"
#include "config.h"

namespace rlsdl {

namespace {

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

// The first `count` packets of the file, from its pages' lacing values.
bool ReadPackets(FILE *file, size_t count, std::vector<std::string> *packets) {
    std::string current;
    while (packets->size() < count) {
        unsigned char head[27];
        unsigned char lacing[255];
        if (std::fread(head, 1, sizeof head, file) != sizeof head || std::memcmp(head, "OggS", 4) != 0)
            return false;
        const size_t segments = head[26];
        if (std::fread(lacing, 1, segments, file) != segments) return false;
        for (size_t i = 0; i < segments && packets->size() < count; ++i) {
            const size_t at = current.size();
            current.resize(at + lacing[i]);
            if (current.size() > RLSDL_OGG_MAX_HEADER_BYTES) return false;
            if (std::fread(&current[at], 1, lacing[i], file) != lacing[i]) return false;
            if (lacing[i] < 255) {  // a packet ends at its first short segment
                packets->push_back(std::move(current));
                current.clear();
            }
        }
    }
    return true;
}

// 0x03 "vorbis", vendor length + vendor, comment count, each length + comment.
bool CommentsFit(const std::string &packet) {
    size_t at = 7;
    auto read32 = [&](uint32_t *value) {
        if (packet.size() - at < 4) return false;
        const auto *b = reinterpret_cast<const unsigned char *>(packet.data() + at);
        *value = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
        at += 4;
        return true;
    };
    uint32_t length = 0, comments = 0;
    if (!read32(&length) || length > packet.size() - at) return false;
    at += length;
    if (!read32(&comments) || comments > (packet.size() - at) / 4) return false;
    for (uint32_t i = 0; i < comments; ++i) {
        if (!read32(&length) || length > packet.size() - at) return false;
        at += length;
    }
    return true;
}

}  // namespace

// Sample rates a real file can have. Outside them a few bytes of damaged
// header make the resampler ask for gigabytes (a 4 KB WAV at 1 Hz: 2 GB).
bool RateIsPlausible(int rate) {
    return rate >= RLSDL_AUDIO_MIN_FILE_RATE && rate <= RLSDL_AUDIO_MAX_FILE_RATE;
}

bool OggHeadersSane(const char *path, const char **why) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
    std::vector<std::string> packets;
    if (!file || !ReadPackets(file.get(), 2, &packets)) {
        *why = "its Vorbis headers are damaged";
        return false;
    }
    const std::string &ident = packets[0];  // 0x01 "vorbis", version, channels, rate at byte 12
    if (ident.size() >= 16 && ident[0] == 1 && ident.compare(1, 6, "vorbis") == 0) {
        const auto *b = reinterpret_cast<const unsigned char *>(ident.data() + 12);
        const uint32_t rate = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
        if (rate > static_cast<uint32_t>(RLSDL_AUDIO_MAX_FILE_RATE) ||
            !RateIsPlausible(static_cast<int>(rate))) {
            *why = "its sample rate is out of range";
            return false;
        }
    }
    const std::string &comment = packets[1];
    if (comment.size() < 7 || comment[0] != 3 || comment.compare(1, 6, "vorbis") != 0) {
        return true;  // not a comment header at all: stb_vorbis refuses it before reading a length
    }
    if (!CommentsFit(comment)) {
        *why = "its Vorbis comment header is damaged";
        return false;
    }
    return true;
}

}  // namespace rlsdl
