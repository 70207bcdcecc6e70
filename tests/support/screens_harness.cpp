// screens_harness.cpp -- scratch directory, log reading and frame driving for screen tests.
#include "screens_harness.h"

#include <raylib_testhooks.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/globals.h"
#include "states/GameState.h"

#ifndef VEXMORA_DATA_DIR
#define VEXMORA_DATA_DIR "data"
#endif

namespace fs = std::filesystem;

namespace {

// Built before every unprioritised static object of the program, the game's
// log among them: it opens "vexmora_log.txt" in whatever the cwd is then.
struct ScratchHome {
    std::string dir;
    ScratchHome() {
        char tmpl[] = "/tmp/vexmora-screens-XXXXXX";
        const char *made = mkdtemp(tmpl);
        dir = made != nullptr ? made : fs::temp_directory_path().string();
        if (chdir(dir.c_str()) != 0) dir = fs::current_path().string();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Runs after the log has closed (reverse order of construction).
    ~ScratchHome() {
        std::error_code ignored;
        if (dir.rfind("/tmp/vexmora-screens-", 0) == 0) fs::remove_all(dir, ignored);
    }
};

__attribute__((init_priority(101))) ScratchHome scratchHome;

constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace

std::string ScreensScratchDir() { return scratchHome.dir; }

std::vector<std::string> ScreensLog() {
    std::vector<std::string> lines;
    std::ifstream in(scratchHome.dir + "/vexmora_log.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

LogMark::LogMark() : start(ScreensLog().size()) {}

std::vector<std::string> LogMark::Lines() const {
    std::vector<std::string> all = ScreensLog();
    if (start >= all.size()) return {};
    return std::vector<std::string>(all.begin() + static_cast<long>(start), all.end());
}

bool LogMark::Has(const std::string &line) const { return Count(line) > 0; }

int LogMark::Count(const std::string &line) const {
    int count = 0;
    for (const std::string &logged : Lines()) count += logged == line ? 1 : 0;
    return count;
}

DataDir::DataDir() {
    static int serial = 0;
    root = scratchHome.dir + "/work" + std::to_string(++serial);
    fs::create_directories(root);
    const fs::path source = fs::absolute(VEXMORA_DATA_DIR);
    fs::create_directories(root + "/data");
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = fs::path(root) / "data" / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    fs::current_path(root);
}

DataDir::~DataDir() {
    std::error_code ignored;
    fs::current_path(scratchHome.dir, ignored);
    fs::remove_all(root, ignored);
}

void DataDir::Remove(const std::string &relative) const { fs::remove(root + "/" + relative); }

void DataDir::Replace(const std::string &relative, const std::string &source) const {
    fs::remove(root + "/" + relative);
    fs::copy_file(source, root + "/" + relative);
}

void ScreensOpenWindow() {
    if (!IsWindowReady()) InitWindow(800, 600, "Vexmora!");
    if (!IsAudioDeviceReady()) InitAudioDevice();
    TestUseManualClock(kFrameSeconds);
    TestSetTime(0.0);
    TestCaptureFrames(true);
    TestReleaseAllInput();
    TestPollInput();
}

void ScreensLoadWidgetFont() {
    if (DefaultFont.texture.id == 0) DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
}

void ScreensFrame() {
    BeginDrawing();
    if (gs != nullptr) gs->Think();
    EndDrawing();
}

void ScreensFrames(int count) {
    for (int i = 0; i < count; ++i) ScreensFrame();
}

void ScreensTapKey(int key) {
    TestKeyDown(key);
    TestPollInput();
    ScreensFrame();
    TestKeyUp(key);
    TestPollInput();
}

void ScreensClick(int x, int y) {
    TestMouseMove(x, y);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    TestPollInput();
    ScreensFrame();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    TestPollInput();
}

void ScreensMoveMouse(int x, int y) {
    TestMouseMove(x, y);
    TestPollInput();
}

void ScreensDropState() {
    if (gs == nullptr) return;
    gs->Destroy();
    delete gs;
    gs = nullptr;
}

bool SameColour(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string ColourText(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}
