// e2e_shots.cpp -- decoding screenshots and watching the game's screenshot folder.
#include "e2e_shots.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app_support.h"

namespace fs = std::filesystem;

std::string ToString(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool Shot::Load(const std::string &pngFile) {
    // Nothing is stored until decoding has succeeded, so a failed load leaves the shot's previous
    // contents as they were.
    int w = 0, h = 0, channels = 0;
    unsigned char *data = stbi_load(pngFile.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) return false;
    // The 4 passed to stbi_load forces RGBA whatever channels the file has, so the buffer holds
    // exactly w * h * 4 bytes and At can step 4 bytes per pixel.
    rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    width = w;
    height = h;
    file = pngFile;
    long number = -1;
    // One converted number is enough for sscanf to return 1: "frame_000015.png" gives 15, a name
    // without the "frame_" prefix gives -1.
    frame = std::sscanf(fs::path(pngFile).filename().c_str(), "frame_%ld.png", &number) == 1 ? number : -1;
    return true;
}

Rgb Shot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{};
    // Rows lie one after another without padding: in an 800-pixel-wide shot, (2, 1) starts at byte
    // (800 + 2) * 4 = 3208.
    const unsigned char *p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Rgb{p[0], p[1], p[2]};
}

// Only finished files count: the game writes "<name>.png.part" and renames it.
std::vector<long> ShotFeed::Frames() const {
    std::vector<long> frames;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception, so polling may start before it exists.
    for (const auto &entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();  // frame_NNNNNN.png
        // 16 characters are 6 for "frame_", 6 digits and 4 for ".png"; "frame_000015.png.part" is
        // longer and drops out.
        if (name.size() == 16 && name.rfind("frame_", 0) == 0 && name.compare(12, 4, ".png") == 0) {
            frames.push_back(std::atol(name.substr(6, 6).c_str()));
        }
    }
    // Directory order is unspecified; Latest takes the last element and WaitFor moves its mark
    // forwards, so both need ascending numbers.
    std::sort(frames.begin(), frames.end());
    return frames;
}

long ShotFeed::Latest() const {
    const std::vector<long> frames = Frames();
    return frames.empty() ? -1 : frames.back();
}

std::optional<Shot> ShotFeed::Get(long frame) const {
    char name[32];
    // Padding to six digits rebuilds the name that Frames accepts: 15 becomes "/frame_000015.png".
    std::snprintf(name, sizeof name, "/frame_%06ld.png", frame);
    Shot shot;
    if (!shot.Load(dir + name)) return std::nullopt;
    return shot;
}

std::optional<Shot> ShotFeed::Await(long frame, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Looked up once before the deadline is tested, so a wait of 0 seconds still finds a shot
    // already on disk.
    std::optional<Shot> shot = Get(frame);
    while (!shot && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        shot = Get(frame);
    }
    return shot;
}

std::optional<Shot> ShotFeed::WaitFor(long after, const ShotCheck &check, double seconds,
                                      std::string *problem) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    *problem = "no shot after frame " + std::to_string(after);
    // Highest frame tried so far. It advances before loading and checking, so each frame gets one
    // try and later passes see only newer ones.
    long looked = after;
    // The body runs before the deadline is tested, so even an exhausted budget gets one look at
    // the saved shots.
    do {
        for (long frame : Frames()) {
            if (frame <= looked) continue;
            looked = frame;
            std::optional<Shot> shot = Get(frame);
            if (!shot) continue;
            const std::string wrong = check(*shot);
            if (wrong.empty()) return shot;
            *problem = "frame " + std::to_string(frame) + ": " + wrong;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string ShotArtefactDir() {
    std::error_code error;
    // On Linux this link names the running program: <build>/tests/<program> loses its last two
    // parts and becomes <build>/e2e-shots.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return (self.parent_path().parent_path() / "e2e-shots").string();
}

void ClearKeptShots() {
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(ShotArtefactDir(), error)) {
        if (entry.path().extension() == ".png") fs::remove(entry.path(), error);
    }
}

std::string KeepShot(const Shot &shot, const std::string &name) {
    const std::string dir = ShotArtefactDir();
    if (dir.empty()) return "";
    std::error_code error;
    fs::create_directories(dir, error);
    const std::string target = dir + "/" + name + ".png";
    // Copies the file the shot was loaded from, not the decoded pixels, so that PNG must still
    // exist. The copy's own result decides what is returned.
    fs::copy_file(shot.file, target, fs::copy_options::overwrite_existing, error);
    return error ? "" : target;
}

testing::AssertionResult SeeFrame(const ShotFeed &feed, long frame, const ShotCheck &check,
                                  const std::string &name, double seconds) {
    std::optional<Shot> shot = feed.Await(frame, seconds);
    if (!shot) return testing::AssertionFailure() << name << ": no shot of frame " << frame;
    // Kept before the check runs, so a picture that fails is there to look at.
    KeepShot(*shot, name);
    const std::string why = check(*shot);
    if (!why.empty()) return testing::AssertionFailure() << name << ": " << why;
    return testing::AssertionSuccess();
}

testing::AssertionResult SeeShot(const ShotFeed &feed, const ShotCheck &check, double seconds,
                                 const std::string &name) {
    std::string why;
    // Latest is read on entry, so shots saved before the call never count, even if they would
    // pass.
    std::optional<Shot> shot = feed.WaitFor(feed.Latest(), check, seconds, &why);
    if (!shot) {
        // The newest shot on disk at time-out, which may be later than the one `why` describes.
        if (std::optional<Shot> last = feed.Get(feed.Latest())) KeepShot(*last, name + "-not-seen-last-shot");
        return testing::AssertionFailure() << name << ": " << why;
    }
    KeepShot(*shot, name);
    return testing::AssertionSuccess();
}

std::vector<std::string> GameEnv(const std::string &shotDir) {
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "RLSDL_SCREENSHOT_DIR=" + shotDir};
    if (std::getenv("LSAN_OPTIONS") == nullptr) {
        env.push_back("LSAN_OPTIONS=suppressions=" + SourcePath("tests/lsan.supp"));
    }
    return env;
}
