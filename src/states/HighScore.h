// HighScore.h -- the best score on disk: "userdata.kdat", one compact JSON object.
//
// Written form: {"hiscore":<int>,"name":"Unnamed"} with no whitespace and no
// trailing newline. Reading accepts any JSON whose first value is an object
// with a number or boolean "hiscore" and a string "name".
#pragma once

#include <optional>
#include <string>

constexpr const char *kHighScoreFile = "userdata.kdat";

// The score a file's text holds, or nullopt with `problem` saying what is damaged.
std::optional<int> ParseHighScore(const std::string &text, std::string *problem);

std::optional<int> ReadHighScore(const std::string &path);  // nullopt when missing or damaged (damage logged)
std::string HighScoreText(int score);                       // the exact bytes written
bool WriteHighScore(const std::string &path, int score);    // temp file + rename; false (logged) on failure
