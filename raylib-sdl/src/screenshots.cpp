// screenshots.cpp -- RLSDL_SCREENSHOT_DIR: presented frames saved as PNG
// files, so that tests of the real binary can look at what it showed.
//
// With the variable set, the first presented frame and every 15th after it
// is saved as <dir>/frame_NNNNNN.png, N counting presented frames from 0.
// Encoding a whole window as PNG (stb's encoder) costs more than a frame, so
// a writer thread does it and the frame pays only for the read-back and a
// copy. Each file is written under a temporary name and renamed, so a test
// polling the directory never reads half a picture. At most a few pictures
// wait; a shot that finds them all waiting is dropped (its number is simply
// missing) rather than let memory grow. At exit the writer finishes the
// pictures still waiting.
#include <stb_image_write.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config.h"
#include "internal.h"

namespace {

struct Picture {
    long frame;
    std::vector<unsigned char> rgba;
    int width;
    int height;
};

class Writer {
public:
    explicit Writer(std::string dir) : dir(std::move(dir)) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        wake.notify_one();
        if (worker.joinable()) worker.join();
    }

    long frames = 0;  // presented so far

    void Add(Picture picture) {
        std::lock_guard<std::mutex> hold(lock);
        if (waiting.size() >= RLSDL_SCREENSHOT_QUEUE) return;
        waiting.push_back(std::move(picture));
        if (!worker.joinable()) worker = std::thread(&Writer::Run, this);
        wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty()) return;  // stopping, and nothing left to write
            Picture picture = std::move(waiting.front());
            waiting.pop_front();
            hold.unlock();
            Write(picture);
            hold.lock();
        }
    }

    void Write(const Picture &p) const {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06ld.png", p.frame);
        const std::string path = dir + name;
        const std::string part = path + ".part";
        if (stbi_write_png(part.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4) != 0) {
            std::rename(part.c_str(), path.c_str());
        }
    }

    const std::string dir;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Picture> waiting;
    bool stopping = false;
    std::thread worker;
};

Writer *TheWriter() {
    static const std::unique_ptr<Writer> writer = []() -> std::unique_ptr<Writer> {
        const char *dir = std::getenv("RLSDL_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return nullptr;
        return std::make_unique<Writer>(dir);
    }();
    return writer.get();
}

}  // namespace

namespace rlsdl {

long ScreenshotDue() {
    Writer *writer = TheWriter();
    if (writer == nullptr) return -1;
    const long frame = writer->frames++;
    return frame % RLSDL_SCREENSHOT_EVERY == 0 ? frame : -1;
}

void SaveScreenshot(long frame, std::vector<unsigned char> rgba, int width, int height) {
    if (Writer *writer = TheWriter()) writer->Add(Picture{frame, std::move(rgba), width, height});
}

}  // namespace rlsdl
