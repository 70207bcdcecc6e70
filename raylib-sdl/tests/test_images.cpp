// test_images.cpp -- loading, resizing and reading back images and textures,
// and what a missing or damaged picture file gives.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "layer_window_env.h"

namespace {

const Color kBackdrop{0, 0, 255, 255};

// Counts the "WARNING: " lines `load` prints.
template <typename Fn>
int WarningsOf(Fn load) {
    ::testing::internal::CaptureStdout();
    load();
    std::string out = ::testing::internal::GetCapturedStdout();
    int count = 0;
    for (size_t at = out.find("WARNING: "); at != std::string::npos; at = out.find("WARNING: ", at + 1))
        ++count;
    return count;
}

Color PixelOf(const Image &image, int x, int y) {
    const auto *p = static_cast<const unsigned char *>(image.data) + (y * image.width + x) * 4;
    return Color{p[0], p[1], p[2], p[3]};
}

// A 15 x 9 image: red in its left 7 columns, blue in its right 8.
Image SplitImage() {
    Image image = GenImageColor(15, 9, BLUE);
    auto *p = static_cast<unsigned char *>(image.data);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 7; ++x) {
            unsigned char *q = p + (y * 15 + x) * 4;
            q[0] = 230, q[1] = 41, q[2] = 55, q[3] = 255;
        }
    }
    return image;
}

TEST(Images, ResizeFifteenByNineToSevenByFour) {
    Image image = SplitImage();
    ImageResize(&image, 7, 4);
    ASSERT_NE(image.data, nullptr);
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    // The outer columns only see one colour under the filter; the seam mixes.
    for (int y = 0; y < 4; ++y) {
        EXPECT_TRUE(SameColor(PixelOf(image, 0, y), RED)) << "row " << y;
        EXPECT_TRUE(SameColor(PixelOf(image, 6, y), BLUE)) << "row " << y;
        Color seam = PixelOf(image, 3, y);
        EXPECT_GT(seam.r, 0) << "row " << y;
        EXPECT_GT(seam.b, 0) << "row " << y;
    }
    UnloadImage(image);
}

TEST(Images, ResizeOfAnEmptyImageOrToNothingLeavesItAlone) {
    Image empty{};
    ImageResize(&empty, 7, 4);
    EXPECT_EQ(empty.data, nullptr);
    ImageResize(nullptr, 7, 4);
    Image image = GenImageColor(15, 9, RED);
    for (auto [w, h] : {std::pair{0, 4}, {7, 0}, {-1, -1}}) {
        ImageResize(&image, w, h);
        EXPECT_EQ(image.width, 15) << w << " x " << h;
        EXPECT_EQ(image.height, 9) << w << " x " << h;
    }
    UnloadImage(image);
}

// Upload and read back: the same texels, half-transparent ones included.
TEST(Images, TextureFromImageReadsBackUnchanged) {
    Image image = SplitImage();
    auto *p = static_cast<unsigned char *>(image.data);
    p[3] = 128;                    // top-left texel half transparent
    p[(8 * 15 + 14) * 4 + 3] = 0;  // bottom-right one fully transparent
    Texture2D texture = LoadTextureFromImage(image);
    ASSERT_NE(texture.id, 0u);
    EXPECT_EQ(texture.width, 15);
    EXPECT_EQ(texture.height, 9);
    Image back = LoadImageFromTexture(texture);
    ASSERT_NE(back.data, nullptr);
    ASSERT_EQ(back.width, 15);
    ASSERT_EQ(back.height, 9);
    for (auto [x, y] : {std::pair{0, 0}, {6, 4}, {7, 4}, {14, 8}, {14, 0}, {0, 8}}) {
        EXPECT_TRUE(SameColor(PixelOf(back, x, y), PixelOf(image, x, y))) << x << ", " << y;
    }
    UnloadImage(back);
    UnloadImage(image);
    UnloadTexture(texture);
}

class BadPictures : public ::testing::Test {
protected:
    testkit::ScratchDir dir;
};

// Each bad file: an empty texture and one warning; drawing it leaves the frame alone.
TEST_F(BadPictures, GiveAnEmptyTextureAndOneWarning) {
    const std::string png = "\x89PNG\r\n\x1a\n";
    std::vector<std::string> paths = {
        dir.File("missing.png"),
        dir.Write("empty.png", ""),
        dir.Write("text.png", "this is not a picture"),
        dir.Write("truncated.png", png + std::string("\0\0\0\x0dIHDR\0\0\0\x10", 12)),
        dir.path(),  // a directory
    };
    for (const std::string &path : paths) {
        Texture2D texture{7, 7, 7, 7, 7};
        EXPECT_EQ(WarningsOf([&] { texture = LoadTexture(path.c_str()); }), 1) << path;
        EXPECT_EQ(texture.id, 0u) << path;
        EXPECT_EQ(texture.width, 0) << path;
        EXPECT_EQ(texture.height, 0) << path;
        PresentFrame([&] {
            ClearBackground(kBackdrop);
            DrawTexture(texture, 0, 0, WHITE);
            DrawTextureEx(texture, Vector2{10, 10}, 45.0f, 3.0f, WHITE);
        });
        EXPECT_TRUE(SameColor(TestFramePixel(0, 0), kBackdrop)) << path;
        EXPECT_TRUE(SameColor(TestFramePixel(12, 12), kBackdrop)) << path;
        UnloadTexture(texture);
        Image image = LoadImage(path.c_str());
        EXPECT_EQ(image.data, nullptr) << path;
        Image back = LoadImageFromTexture(texture);
        EXPECT_EQ(back.data, nullptr) << path;
    }
}

}  // namespace
