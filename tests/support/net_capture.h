// net_capture.h -- what the log printed while a piece of code ran. Every log
// line also goes to stdout, so the tests read the lines from there: the log
// file itself was opened before any test could pick its directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

std::vector<std::string> NetLoggedLines(const std::function<void()> &run);  // stdout lines printed by `run`
std::vector<std::string> NetSplitLines(const std::string &text);            // text split at "\n"
