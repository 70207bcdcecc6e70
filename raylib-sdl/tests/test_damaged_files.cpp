// test_damaged_files.cpp -- files the fuzzers found harmful, kept as cases: each
// must load as an empty value (with a warning), never crash or read outside
// its buffers. Built from a real file where the damage is a few bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "test_audio_support.h"

using namespace audiotest;

namespace {

std::vector<std::uint8_t> Text(const std::string &text) { return {text.begin(), text.end()}; }

// Offset of the comment header's first length field (the vendor length) in an
// Ogg Vorbis file: page 2's data begins with 0x03 "vorbis".
size_t VendorLengthAt(const std::vector<std::uint8_t> &ogg) {
    const size_t page2 = 27 + ogg[26] + ogg[27];  // page 1 holds the 30-byte identification header
    EXPECT_EQ(0, std::memcmp(&ogg[page2], "OggS", 4));
    const size_t data = page2 + 27 + ogg[page2 + 26];
    EXPECT_EQ(3, ogg[data]);
    return data + 7;
}

void PutU32(std::vector<std::uint8_t> *bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::vector<std::uint8_t> &bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Comment header damage: which length field, and the value written into it.
enum class Field { kVendorLength, kCommentCount, kFirstCommentLength };

std::vector<std::uint8_t> DamagedOgg(Field field, std::uint32_t value) {
    std::vector<std::uint8_t> ogg = ReadBytes(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg"));
    const size_t vendor = VendorLengthAt(ogg);
    const size_t count = vendor + 4 + GetU32(ogg, vendor);
    if (field == Field::kVendorLength) PutU32(&ogg, vendor, value);
    if (field == Field::kCommentCount) PutU32(&ogg, count, value);
    if (field == Field::kFirstCommentLength) {
        PutU32(&ogg, count, 1);
        PutU32(&ogg, count + 4, value);
    }
    return ogg;
}

struct DamagedFile {
    const char *what;
    const char *name;
    std::vector<std::uint8_t> bytes;
};

TEST(DamagedFiles, ImagesLoadEmpty) {
    ScratchDir dir;
    std::vector<std::uint8_t> shortGreymap16 = Text("P5\n9 6\n510\n");  // 16-bit greymap, half its pixels
    shortGreymap16.insert(shortGreymap16.end(), 54, 'O');
    std::vector<std::uint8_t> noRows = Text("P5\n9 \xb6\n255\n");  // height that is no number
    noRows.insert(noRows.end(), 54, 0x80);
    // A JPEG whose Huffman table declares 16 x 17 = 272 codes, more than a table holds.
    std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xc4, 0x01, 0x23, 0x00};
    jpeg.insert(jpeg.end(), 16, 17);
    jpeg.insert(jpeg.end(), 272, 0x01);
    // An 18-byte TGA header that declares a 65535 x 65535 run-length picture.
    std::vector<std::uint8_t> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 32, 0};
    tga.insert(tga.end(), 64, 0xe4);
    const DamagedFile cases[] = {
        {"TGA of 65535 x 65535 from 82 bytes (16 GB asked for)", "huge.tga", tga},
        {"JPEG with 272 Huffman codes (wrote past a table)", "huffman.jpg", jpeg},
        {"16-bit greymap cut short (read past its pixels)", "grey16.png", shortGreymap16},
        {"greymap with no rows (pixels of a 9 x 0 image)", "norows.png", noRows},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File(c.name);
        WriteBytes(path, c.bytes);
        Image image = LoadImage(path.c_str());
        EXPECT_EQ(image.data, nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        UnloadImage(image);
    }
}

TEST(DamagedFiles, OggCommentHeadersThatOverrunLoadEmpty) {
    ScratchDir dir;
    const DamagedFile cases[] = {
        {"vendor length of 4 GB (stb_vorbis: write past a 0-byte block)", "vendor.ogg",
         DamagedOgg(Field::kVendorLength, 0xffffffffu)},
        {"vendor length past the packet", "vendor2.ogg", DamagedOgg(Field::kVendorLength, 5000)},
        {"4 billion comments (stb_vorbis: free of a null list)", "count.ogg",
         DamagedOgg(Field::kCommentCount, 0xffffffffu)},
        {"more comments than bytes", "count2.ogg", DamagedOgg(Field::kCommentCount, 100000)},
        {"comment longer than its packet", "comment.ogg",
         DamagedOgg(Field::kFirstCommentLength, 0x7fffffffu)},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File(c.name);
        WriteBytes(path, c.bytes);
        Sound sound = LoadSound(path.c_str());
        EXPECT_EQ(sound.stream.buffer, nullptr);
        EXPECT_EQ(sound.frameCount, 0u);
        Music music = LoadMusicStream(path.c_str());
        EXPECT_EQ(music.stream.buffer, nullptr);
        EXPECT_EQ(music.frameCount, 0u);
    }
}

// A sound whose header says 1 Hz: resampled to the mixer's rate, 4 KB of
// samples would take 2 GB. Rates no real file has are refused.
TEST(DamagedFiles, ImplausibleSampleRatesLoadEmpty) {
    ScratchDir dir;
    for (int rate : {1, 999, 384001}) {
        SCOPED_TRACE(rate);
        const std::string path = dir.File("rate.wav");
        WriteWav(path, 2000, rate, 1, [](int) { return 0.25; });
        Sound sound = LoadSound(path.c_str());
        EXPECT_EQ(sound.stream.buffer, nullptr);
        EXPECT_EQ(sound.frameCount, 0u);
    }
}

// A few hundred bytes whose data chunk declares almost 4 GB: SDL allocates a
// chunk's declared size before reading it.
TEST(DamagedFiles, WavChunkLongerThanTheFileLoadsEmpty) {
    ScratchDir dir;
    const std::string path = dir.File("huge.wav");
    WriteWav(path, 100, 48000, 1, [](int) { return 0.25; });
    std::vector<std::uint8_t> wav = ReadBytes(path);
    ASSERT_EQ(0, std::memcmp(&wav[36], "data", 4));
    PutU32(&wav, 40, 0xFF000258u);
    WriteBytes(path, wav);
    Sound sound = LoadSound(path.c_str());
    EXPECT_EQ(sound.stream.buffer, nullptr);
    EXPECT_EQ(sound.frameCount, 0u);
}

// An XM header declaring 65535 instruments of 65535 samples, each sample
// header 0 bytes long, made the whole-file walk step through four billion
// headers. Counts no module can have are refused at once.
TEST(DamagedFiles, XmWithImpossibleCountsLoadsEmpty) {
    struct Counts {
        unsigned instruments, samples;
    } cases[] = {{65535, 65535}, {200, 65535}};
    ScratchDir dir;
    for (const Counts &c : cases) {
        SCOPED_TRACE(c.instruments);
        std::vector<std::uint8_t> xm(200, 0);
        std::memcpy(xm.data(), "Extended Module: ", 17);
        PutU32(&xm, 60, 20);  // the header ends at 80: no patterns, the first instrument follows
        xm[72] = c.instruments & 0xff;
        xm[73] = c.instruments >> 8;
        xm[80 + 27] = c.samples & 0xff;
        xm[80 + 28] = c.samples >> 8;
        const std::string path = dir.File("counts.xm");
        WriteBytes(path, xm);
        Music music = LoadMusicStream(path.c_str());
        EXPECT_EQ(music.stream.buffer, nullptr);
        EXPECT_EQ(music.frameCount, 0u);
    }
}

// The same file undamaged still loads: the check refuses only overruns.
TEST(DamagedFiles, UndamagedOggStillLoads) {
    Sound sound = LoadSound(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg").c_str());
    EXPECT_NE(sound.stream.buffer, nullptr);
    EXPECT_GT(sound.frameCount, 0u);
    UnloadSound(sound);
    Music music = LoadMusicStream(testkit::SourcePath("raylib-sdl/tests/fixtures/audio_tone.ogg").c_str());
    EXPECT_NE(music.stream.buffer, nullptr);
    UnloadMusicStream(music);
}

}  // namespace
