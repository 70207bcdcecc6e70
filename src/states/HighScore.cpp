// HighScore.cpp -- reading and writing "userdata.kdat".
//
// A damaged file is treated as missing (one log line says what is wrong), so
// the next new best simply replaces it. Writing never touches the old file
// until the new one is complete on disk: the bytes go to a temporary file in
// the same directory, are flushed, and the temporary file is renamed over the
// old one. A crash or a full disk mid-write therefore leaves either the old
// best or the new one, never a truncated file.
#include "states/HighScore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#ifdef __unix__
#include <unistd.h>
#endif

#include "app/Storage.h"
#include "app/globals.h"

using nlohmann::json;

namespace {

// Every number is cut toward zero and clamped to the 32-bit range, the same
// way whether the file writes it as a whole number or with a fraction.
int ToScore(const json &value) {
    constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<uint64_t>(value.get<uint64_t>(), kHighest));
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<int64_t>(value.get<int64_t>(), kLowest, kHighest));
    double cut = std::trunc(value.get<double>());
    if (!(cut > (double)kLowest)) return kLowest;
    if (cut > (double)kHighest) return kHighest;
    return (int)cut;
}

bool ReadWhole(const std::string &path, std::string *text) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return false;
    *text = bytes.str();
    return true;
}

std::optional<int> Reject(std::string *problem, const char *why) {
    if (problem != nullptr) *problem = why;
    return std::nullopt;
}

// The temp file: written whole, flushed to disk, closed. False on any error.
bool WriteTemp(const std::string &tmp, const std::string &bytes) {
    FILE *out = std::fopen(tmp.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fflush(out) == 0 && ok;
#ifdef __unix__
    ok = fsync(fileno(out)) == 0 && ok;
#endif
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

}  // namespace

std::optional<int> ParseHighScore(const std::string &text, std::string *problem) {
    // The first JSON value is read and whatever follows it is ignored
    // (strict = false). The parse reports errors instead of throwing: the
    // browser build has C++ exceptions turned off, and a damaged file there
    // would otherwise end the program.
    json doc;
    nlohmann::detail::json_sax_dom_parser<json> builder(doc, /*allow_exceptions=*/false);
    if (!json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/false))
        return Reject(problem, "not valid JSON");
    if (!doc.is_object()) return Reject(problem, "not a JSON object");
    auto hiscore = doc.find("hiscore");
    if (hiscore == doc.end()) return Reject(problem, "\"hiscore\" is missing");
    if (!hiscore->is_number() && !hiscore->is_boolean())
        return Reject(problem, "\"hiscore\" is not a number");
    auto name = doc.find("name");
    if (name == doc.end()) return Reject(problem, "\"name\" is missing");
    if (!name->is_string()) return Reject(problem, "\"name\" is not a string");
    return ToScore(*hiscore);
}

std::optional<int> ReadHighScore(const std::string &path) {
    std::string text;
    if (!ReadWhole(path, &text)) return std::nullopt;
    std::string problem;
    std::optional<int> score = ParseHighScore(text, &problem);
    if (!score) logger.Log("High score file " + path + " ignored: " + problem);
    return score;
}

std::string HighScoreText(int score) {
    json doc = {{"hiscore", score}, {"name", "Unnamed"}};
    return doc.dump();  // compact, keys in byte order: hiscore, then name
}

bool WriteHighScore(const std::string &path, int score) {
    const std::string tmp = path + ".tmp";
    std::error_code err;
    if (WriteTemp(tmp, HighScoreText(score))) {
        std::filesystem::rename(tmp, path, err);  // replaces the old file in one step
        if (!err) {
            FlushStorage();  // the browser keeps it only once flushed
            return true;
        }
    }
    std::filesystem::remove(tmp, err);
    logger.Log("Could not save the high score to " + path);
    return false;
}
