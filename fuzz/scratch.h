// scratch.h -- a private temporary folder for fuzz targets whose readers take file names only.
//
//   std::string path = WriteScratch("x.wav", data, size);   // <folder>/x.wav holding the bytes
//   ScratchPath("page.pgm")                                  // a path in the same folder
//
// The folder is made under $TMPDIR (or /tmp) on first use and removed at exit.
// Writing a file per input costs a few microseconds; the readers are much slower.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

class ScratchFolder {
public:
    ScratchFolder() {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vexmora-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

inline std::string ScratchPath(const char *name) {
    static ScratchFolder folder;
    return folder.path() + "/" + name;
}

inline std::string WriteScratch(const char *name, const uint8_t *data, size_t size) {
    const std::string path = ScratchPath(name);
    FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    return path;
}

}  // namespace fuzz
