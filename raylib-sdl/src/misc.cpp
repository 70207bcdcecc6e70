// misc.cpp -- files, random values, collisions and TextFormat.
#include <raylib.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>

#include "config.h"
#include "internal.h"
#include "platform.h"

// Visual C++'s <sys/stat.h> has the S_IF* bits but not these two tests.
#ifndef S_ISREG
#define S_ISREG(mode) (((mode)&S_IFMT) == S_IFREG)
#endif
#ifndef S_ISDIR
#define S_ISDIR(mode) (((mode)&S_IFMT) == S_IFDIR)
#endif

namespace {
std::mt19937 &Rng() {
    static std::mt19937 rng(std::random_device{}());
    return rng;
}
}  // namespace

namespace rlsdl {

bool HasExtension(const char *path, const char *ext) {
    const char *dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    return dot != nullptr && SDL_strcasecmp(dot, ext) == 0;  // SDL's: portable to MSVC
}

}  // namespace rlsdl

extern "C" {

// A file the platform is still bringing in counts as there; one it failed
// to bring as missing (platform.h).
bool FileExists(const char *fileName) {
    if (fileName == nullptr) return false;
    const rlsdl::Arrival arrival = rlsdl::PlatformFileArrival(fileName);
    if (arrival != rlsdl::Arrival::kAsOnDisk) return arrival == rlsdl::Arrival::kOnItsWay;
    struct stat st;
    return stat(fileName, &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char *dirPath) {
    struct stat st;
    return dirPath != nullptr && stat(dirPath, &st) == 0 && S_ISDIR(st.st_mode);
}

void SetRandomSeed(unsigned int seed) { Rng().seed(seed); }

int GetRandomValue(int min, int max) {
    if (min > max) {
        int t = min;
        min = max;
        max = t;
    }
    std::uniform_int_distribution<int> pick(min, max);
    return pick(Rng());
}

bool CheckCollisionRecs(Rectangle a, Rectangle b) {
    return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height && a.y + a.height > b.y;
}

bool CheckCollisionPointRec(Vector2 p, Rectangle r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Rotating buffers, so several results can be used at once
// (e.g. several TextFormat calls in one argument list).
const char *TextFormat(const char *text, ...) {
    static char buffers[RLSDL_TEXTFORMAT_BUFFERS][RLSDL_TEXTFORMAT_BUFFER_SIZE];
    static int next = 0;
    char *out = buffers[next];
    next = (next + 1) % RLSDL_TEXTFORMAT_BUFFERS;
    va_list args;
    va_start(args, text);
    vsnprintf(out, sizeof buffers[0], text, args);
    va_end(args);
    return out;
}

}  // extern "C"
