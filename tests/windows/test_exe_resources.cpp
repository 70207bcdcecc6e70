// test_exe_resources.cpp -- what Windows shows of vexmora.exe, read from the
// resource section of the exe in the players' zip: the icon group Explorer
// shows is the Linux menu entry's pictures, byte for byte, and the one
// version block is the game's (FileDescription "Vexmora!", its version), with
// no other block beside it (winpthread, linked in whole, brings one of its own).
//
// VEXMORA_WINDOWS_GAME names the unpacked zip (scripts/wine-play.sh sets it);
// without it the test is skipped: it belongs to the Windows stage of ./test.sh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app_support.h"

namespace {

constexpr uint32_t kIcon = 3, kIconGroup = 14, kVersion = 16;  // resource types

uint32_t Read16(const std::string &b, size_t at) {
    return at + 2 <= b.size() ? uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 : 0;
}
uint32_t Read32(const std::string &b, size_t at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

// One resource: its type, its numeric name (0 for a named one) and its bytes.
struct Resource {
    uint32_t type, id;
    std::string bytes;
};

// The resources of a PE32+ file: the resource tree (type, name, language)
// walked from the data directory, its RVAs mapped to file offsets through
// the section table. Empty when the file is no PE32+ or has no resources.
std::vector<Resource> PeResources(const std::string &pe) {
    const size_t header = Read32(pe, 0x3C);
    if (pe.compare(0, 2, "MZ") != 0 || pe.compare(header, 4, std::string("PE\0\0", 4)) != 0) return {};
    const size_t optional = header + 24, sections = optional + Read16(pe, header + 20);
    if (Read16(pe, optional) != 0x20B) return {};  // PE32+
    const uint32_t rootRva = Read32(pe, optional + 112 + 2 * 8);  // data directory 2: resources
    auto fileOffset = [&](uint32_t rva) -> size_t {
        for (uint32_t s = 0; s < Read16(pe, header + 6); ++s) {
            const size_t at = sections + 40 * s;
            const uint32_t start = Read32(pe, at + 12), size = Read32(pe, at + 16);
            if (rva >= start && rva < start + size) return Read32(pe, at + 20) + (rva - start);
        }
        return pe.size();
    };
    const size_t root = fileOffset(rootRva);
    std::vector<Resource> found;
    // The entries of the directory at `dir` (an offset from the root); each
    // level's entry names the type, then the resource, then its language.
    auto walk = [&](auto &&self, size_t dir, int level, uint32_t type, uint32_t id) -> void {
        const uint32_t count = Read16(pe, root + dir + 12) + Read16(pe, root + dir + 14);
        for (uint32_t i = 0; i < count && level < 3; ++i) {
            const size_t entry = root + dir + 16 + 8 * i;
            const uint32_t name = Read32(pe, entry), target = Read32(pe, entry + 4);
            const uint32_t number = (name & 0x80000000u) ? 0 : name;
            if (target & 0x80000000u) {
                self(self, target & 0x7FFFFFFFu, level + 1, level == 0 ? number : type, level == 1 ? number : id);
            } else if (level == 2) {
                const size_t data = fileOffset(Read32(pe, root + target));
                found.push_back({type, id, pe.substr(std::min(data, pe.size()), Read32(pe, root + target + 4))});
            }
        }
    };
    if (root < pe.size()) walk(walk, 0, 0, 0, 0);
    return found;
}

std::vector<Resource> OfType(const std::vector<Resource> &all, uint32_t type) {
    std::vector<Resource> out;
    for (const Resource &r : all) {
        if (r.type == type) out.push_back(r);
    }
    return out;
}

// The strings of a version block's StringFileInfo tables, key to value (the
// UTF-16 text of both narrowed to ASCII, which is all the game's block holds).
// Each node: length, value length, type, key (UTF-16, NUL-ended), padding to
// 4 bytes, value, then its children, each padded to 4 bytes.
std::map<std::string, std::string> VersionStrings(const std::string &block) {
    std::map<std::string, std::string> strings;
    auto text = [&](size_t at, size_t end, size_t *after) {
        std::string s;
        for (; at + 1 < end && Read16(block, at) != 0; at += 2) s += char(Read16(block, at));
        *after = at + 2;
        return s;
    };
    auto node = [&](auto &&self, size_t at, int depth) -> void {
        const size_t end = std::min(block.size(), at + Read16(block, at));
        size_t after = 0;
        const std::string key = text(at + 6, end, &after);
        size_t value = (after + 3) & ~size_t(3);
        if (depth == 3) {  // VS_VERSIONINFO > StringFileInfo > table > string
            strings[key] = text(value, end, &after);
            return;
        }
        size_t child = depth == 0 ? (value + Read16(block, at + 2) + 3) & ~size_t(3) : value;
        if (depth == 1 && key != "StringFileInfo") return;
        while (child + 6 < end && Read16(block, child) != 0) {
            self(self, child, depth + 1);
            child = (child + Read16(block, child) + 3) & ~size_t(3);
        }
    };
    node(node, 0, 0);
    return strings;
}

class ExeResources : public testing::Test {
protected:
    void SetUp() override {
        const char *game = std::getenv("VEXMORA_WINDOWS_GAME");
        if (game == nullptr) GTEST_SKIP() << "VEXMORA_WINDOWS_GAME is not set";
        exe = std::string(game) + "/vexmora.exe";
        resources = PeResources(ReadFile(exe));
        ASSERT_FALSE(resources.empty()) << exe << ": no resources found";
    }

    std::string exe;
    std::vector<Resource> resources;
};

TEST_F(ExeResources, TheIconIsTheMenuEntrysPictures) {
    const std::vector<Resource> groups = OfType(resources, kIconGroup);
    ASSERT_EQ(groups.size(), 1u) << "icon groups in " << exe;
    const std::string &group = groups[0].bytes;
    std::map<uint32_t, std::string> images;  // side (256 for 0) -> image bytes
    for (uint32_t i = 0; i < Read16(group, 4); ++i) {
        const size_t entry = 6 + 14 * i;  // width, height, colours, 0, planes, bits, bytes, id
        const uint32_t side = uint8_t(group[entry]) == 0 ? 256 : uint8_t(group[entry]);
        for (const Resource &icon : OfType(resources, kIcon)) {
            if (icon.id == Read16(group, entry + 12)) images[side] = icon.bytes;
        }
    }
    ASSERT_EQ(images.size(), 3u) << "images in the icon group";
    for (int side : {48, 128, 256}) {
        const std::string png = ReadFile(SourcePath("packaging/linux/icons/vexmora-") +
                                         std::to_string(side) + ".png");
        ASSERT_FALSE(png.empty());
        EXPECT_TRUE(images[side] == png) << side << " px: not the Linux icon (re-run tools/gen_icon.py)";
    }
}

TEST_F(ExeResources, TheOneVersionBlockIsTheGames) {
    const std::vector<Resource> blocks = OfType(resources, kVersion);
    ASSERT_EQ(blocks.size(), 1u) << "version blocks in " << exe << " (winpthread's one came back?)";
    std::map<std::string, std::string> strings = VersionStrings(blocks[0].bytes);
    EXPECT_EQ(strings["FileDescription"], "Vexmora!");
    EXPECT_EQ(strings["ProductName"], "Vexmora");
    EXPECT_EQ(strings["FileVersion"], VEXMORA_VERSION);
    EXPECT_EQ(strings["ProductVersion"], VEXMORA_VERSION);
    EXPECT_EQ(strings["OriginalFilename"], "vexmora.exe");
}

}  // namespace
