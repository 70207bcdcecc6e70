// web_results.h -- reading what the browser scripts (tests/web/*.js) wrote
// down: the results folder, its console lines by type, and its saved canvas
// frames checked with the screen checks the Linux and Windows runs use.
//
// VEXMORA_WEB_RESULTS names the results folder of tests/web/play.js (and,
// in folders below it, of its siblings); scripts/web-play.sh sets it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_shots.h"
#include "web_frames.h"

namespace web_results {

inline const char *Root() { return std::getenv("VEXMORA_WEB_RESULTS"); }

// A file of the results folder `sub` ("" for play.js's own).
inline std::string File(const std::string &sub, const std::string &name) {
    return std::string(Root()) + (sub.empty() ? "" : "/" + sub) + "/" + name;
}

// The console lines starting with `prefix` ("log: ", "first error: "...),
// the prefix cut off, in order.
inline std::vector<std::string> Console(const std::string &sub, const std::string &prefix) {
    std::vector<std::string> lines;
    std::ifstream in(File(sub, "console.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// Passes when one of the frames saved as <step>-<n>.png passes `check`;
// otherwise says what was wrong with each.
inline testing::AssertionResult AnyFrame(const std::string &sub, const std::string &step, const ShotCheck &check) {
    return AnyWebFrame(std::string(Root()) + (sub.empty() ? "" : "/" + sub), step, check);
}

}  // namespace web_results
