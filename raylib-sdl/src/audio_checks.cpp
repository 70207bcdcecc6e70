// audio_checks.cpp -- is a WAV, OGG or XM file all there? Walks its container before decoding.
//
// Both decoders are forgiving: stb_vorbis plays a cut-off OGG as a shorter
// track, libxmp loads an XM whose patterns or samples run past the end of the
// file. A file cut short in a download or a bad copy would then play wrong
// with no word said. So the layer walks the container first and refuses a file
// that ends before its last page (OGG) or before the data its headers promise
// (XM). For WAV the walk also keeps SDL from trusting a chunk size: it
// allocates what the header declares before reading, so a few hundred bytes
// declaring a 4 GB data chunk asked for 4 GB. The walk reads only headers; it
// does not judge the audio itself.
#include <algorithm>
#include <fstream>

#include "audio_internal.h"
#include "config.h"

namespace rlsdl {

namespace {

using Bytes = std::vector<unsigned char>;

bool ReadWholeFile(const char *path, Bytes *bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    bytes->resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char *>(bytes->data()), size));
}

std::uint64_t Le(const Bytes &b, std::uint64_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::uint64_t>(i)];
    return v;
}

bool Fail(const char **why, const char *reason) {
    *why = reason;
    return false;
}

}  // namespace

// Ogg pages: "OggS", version, flags, granule (8), serial, sequence, CRC,
// segment count, segment sizes, then the body. The last page must carry the
// end-of-stream flag (4).
bool OggFileIsWhole(const char *path, const char **why) {
    Bytes b;
    if (!ReadWholeFile(path, &b)) return Fail(why, "cannot read the file");
    std::uint64_t at = 0;
    unsigned lastFlags = 0;
    int pages = 0;
    while (at + 4 <= b.size() && b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S') {
        if (at + 27 > b.size()) return Fail(why, "cut short inside an Ogg page header");
        const unsigned segments = b[at + 26];
        if (at + 27 + segments > b.size()) return Fail(why, "cut short inside an Ogg page header");
        std::uint64_t body = 0;
        for (unsigned i = 0; i < segments; ++i) body += b[at + 27 + i];
        const std::uint64_t next = at + 27 + segments + body;
        if (next > b.size()) return Fail(why, "cut short inside an Ogg page");
        lastFlags = b[at + 5];
        ++pages;
        at = next;
    }
    if (pages == 0) return Fail(why, "not an Ogg file");
    if ((lastFlags & 4) == 0) return Fail(why, "cut short: its last Ogg page does not end the stream");
    return true;
}

// RIFF WAVE: "RIFF", size, "WAVE", then chunks (id, size, data padded to an
// even length). Every chunk must lie inside the file.
bool WavFileIsWhole(const char *path, const char **why) {
    Bytes b;
    if (!ReadWholeFile(path, &b)) return Fail(why, "cannot read the file");
    if (b.size() < 12 || !std::equal(b.begin(), b.begin() + 4, "RIFF") ||
        !std::equal(b.begin() + 8, b.begin() + 12, "WAVE")) {
        return Fail(why, "not a WAV file");
    }
    std::uint64_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint64_t chunk = Le(b, at + 4, 4);
        if (at + 8 + chunk > b.size()) return Fail(why, "cut short: a chunk runs past the end of the file");
        at += 8 + chunk + (chunk & 1);
    }
    return true;
}

// XM: a 60-byte preamble, the header (its size at 60), then each pattern (own
// header size, packed data size at +7), then each instrument (own header size;
// sample count at +27 and sample header size at +29 when it has samples),
// its sample headers (sample length in bytes first) and the sample data.
bool XmFileIsWhole(const char *path, const char **why) {
    Bytes b;
    if (!ReadWholeFile(path, &b)) return Fail(why, "cannot read the file");
    const char kMagic[] = "Extended Module: ";
    if (b.size() < 80 || !std::equal(kMagic, kMagic + 17, b.begin())) return Fail(why, "not an XM module");
    const std::uint64_t size = b.size();
    const unsigned patterns = static_cast<unsigned>(Le(b, 70, 2));
    const unsigned instruments = static_cast<unsigned>(Le(b, 72, 2));
    // The format allows 256 patterns and 128 instruments of 16 samples; a
    // damaged count of 65535 instruments with 65535 samples each would walk
    // four billion headers, so counts are held to what a player could load.
    if (patterns > RLSDL_XM_MAX_PATTERNS || instruments > RLSDL_XM_MAX_INSTRUMENTS)
        return Fail(why, "too many patterns or instruments");
    std::uint64_t at = 60 + Le(b, 60, 4);
    for (unsigned p = 0; p < patterns; ++p) {
        if (at + 9 > size) return Fail(why, "cut short inside its patterns");
        at += Le(b, at, 4) + Le(b, at + 7, 2);
    }
    for (unsigned i = 0; i < instruments; ++i) {
        if (at + 29 > size) return Fail(why, "cut short inside its instruments");
        const std::uint64_t headerSize = Le(b, at, 4);
        const unsigned samples = static_cast<unsigned>(Le(b, at + 27, 2));
        if (samples == 0) {
            at += headerSize;
            continue;
        }
        if (samples > RLSDL_XM_MAX_SAMPLES) return Fail(why, "too many samples in an instrument");
        if (at + 33 > size) return Fail(why, "cut short inside its instruments");
        const std::uint64_t sampleHeaderSize = Le(b, at + 29, 4);
        at += headerSize;
        std::uint64_t data = 0;
        for (unsigned s = 0; s < samples; ++s) {
            if (at + 4 > size) return Fail(why, "cut short inside its sample headers");
            data += Le(b, at, 4);
            at += sampleHeaderSize;
        }
        at += data;
    }
    if (at > size) return Fail(why, "cut short: its patterns or samples run past the end");
    return true;
}

}  // namespace rlsdl
