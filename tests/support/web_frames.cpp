// web_frames.cpp -- judging a browser script's saved canvas frames.
#include "web_frames.h"

testing::AssertionResult AnyWebFrame(const std::string &dir, const std::string &step, const ShotCheck &check) {
    std::string problems;
    for (int i = 0; i < 10; ++i) {
        Shot shot;
        // Frames are numbered from 0 without gaps: the first one that fails to load ends the
        // search, and at most ten are tried.
        if (!shot.Load(dir + "/" + step + "-" + std::to_string(i) + ".png")) break;
        const std::string problem = check(shot);
        if (problem.empty()) {
            // The first passing frame is kept and ends the search, dropping the problems collected
            // from earlier ones.
            KeepShot(shot, "web-" + step);
            return testing::AssertionSuccess();
        }
        problems += "\n  " + step + "-" + std::to_string(i) + ": " + problem;
    }
    // Every loaded frame that fails adds a line, so an empty text means not even frame 0 could be
    // loaded.
    if (problems.empty()) return testing::AssertionFailure() << "no frames saved for " << step;
    return testing::AssertionFailure() << step << ":" << problems;
}

testing::AssertionResult WebFrame(const std::string &dir, const std::string &name, const ShotCheck &check) {
    Shot shot;
    if (!shot.Load(dir + "/" + name + ".png")) return testing::AssertionFailure() << "no " << name << ".png";
    const std::string problem = check(shot);
    if (!problem.empty()) return testing::AssertionFailure() << name << ": " << problem;
    KeepShot(shot, "web-" + name);
    return testing::AssertionSuccess();
}
