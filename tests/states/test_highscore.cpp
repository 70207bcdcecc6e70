// test_highscore.cpp -- the best score on disk, as the game-over screen keeps it:
// what "userdata.kdat" holds after a game, byte for byte, and which best is shown.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/globals.h"
#include "app_support.h"
#include "states/EndGameState.h"
#include "states/HighScore.h"

namespace {

namespace fs = std::filesystem;

// The game's own log lines, without the layer's "WARNING: ..." lines.
std::string GameLines(const std::string &out) {
    // Splits the captured text into lines and puts back a newline after each kept one, so a last
    // line that came without a newline gains one, and the expected strings must end in "\n".
    std::istringstream lines(out);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // With start position 0, rfind can match only at the beginning of the line, so a line that
        // merely contains "WARNING: " further on is kept.
        if (line.rfind("WARNING: ", 0) != 0) kept += line + "\n";
    }
    return kept;
}

// Runs the game-over screen's entry and exit as the screen switch does, with
// `before` in the high-score file (nullopt: no file). Returns what the log got.
std::string EnterGameOver(const std::optional<std::string> &before, int bestSoFar, int score) {
    // With nullopt nothing is deleted: a file already in the directory stays and is read again.
    // The second visit in the DamagedFile test relies on this.
    if (before) WriteFile("userdata.kdat", *before);
    // Both globals have to be set before Init(), since they carry the run's best and the final
    // score into the screen. The tests read the resulting best back from topscore.
    topscore = bestSoFar;
    globalscore = score;
    // Capturing starts before the screen is constructed and ends after Destroy(), so the result
    // covers the constructor, Init() and Destroy(). The destructor runs only after the return
    // value is built, so its output is not included.
    testing::internal::CaptureStdout();
    EndGameState screen;
    screen.Init();
    screen.Destroy();
    return GameLines(testing::internal::GetCapturedStdout());
}

// The exact bytes of a saved file: no spaces, "hiscore" first, no newline at the end. For 1234
// that makes 33 bytes.
std::string Written(int score) { return "{\"hiscore\":" + std::to_string(score) + ",\"name\":\"Unnamed\"}"; }

struct Case {
    // Becomes part of the test's name, so it must be unique within the table and use only letters,
    // digits and underscores.
    const char *label;
    std::optional<std::string> before;
    int bestSoFar;
    int score;
    std::optional<std::string> after;  // nullopt: no file afterwards
    int shown;                         // topscore afterwards
};

class HighScoreFile : public ::testing::TestWithParam<Case> {};

TEST_P(HighScoreFile, EndsWithTheRightFileAndBest) {
    const Case &c = GetParam();
    ScratchDir dir;
    EnterGameOver(c.before, c.bestSoFar, c.score);
    // Compared as an optional, so "no file" and "empty file" are different results.
    EXPECT_EQ(FileBytes("userdata.kdat"), c.after);
    EXPECT_EQ(topscore, c.shown);
    EXPECT_FALSE(fs::exists("userdata.kdat.tmp"));
}

// Its spacing, key order and extra member differ from what Written() gives, so a needless rewrite
// of an unbeaten file would show up in the byte comparison even if the score stayed 20.
const std::string kBobFirst = R"({ "name": "Bob", "hiscore": 20, "extra": [1, 2] })";

// The stored best replaces the run's best, and only a strictly higher score rewrites the file. In
// FileOverridesRunBest, 5 from the file displaces 30, then 10 beats 5 and is saved. Fractions are
// cut before comparing: -7.9 becomes -7, so -8 loses and 0 wins. 4294967303 is 2^32 + 7, so plain
// truncation to 32 bits would give 7 instead of INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighScoreFile,
    ::testing::Values(
        Case{"FreshInstallScoreZero", std::nullopt, 0, 0, std::nullopt, 0},
        Case{"FreshInstallScore12", std::nullopt, 0, 12, Written(12), 12},
        Case{"StoredBestHigher", kBobFirst, 0, 12, kBobFirst, 20},
        Case{"StoredBestEqual", kBobFirst, 0, 20, kBobFirst, 20},
        Case{"StoredBestBeaten", kBobFirst, 0, 25, Written(25), 25},
        Case{"ExactFormIs33Bytes", std::nullopt, 0, 1234, "{\"hiscore\":1234,\"name\":\"Unnamed\"}", 1234},
        Case{"FileOverridesRunBest", Written(5), 30, 10, Written(10), 10},
        Case{"NegativeWrittenWithMinus", Written(-20), 0, -5, Written(-5), -5},
        Case{"FractionCutTowardZero", R"({"hiscore":7.9,"name":""})", 0, 0, R"({"hiscore":7.9,"name":""})",
             7},
        Case{"NegativeFractionCut", R"({"hiscore":-7.9,"name":""})", 0, -8, R"({"hiscore":-7.9,"name":""})",
             -7},
        Case{"NegativeFractionBeaten", R"({"hiscore":-7.9,"name":""})", 0, 0, Written(0), 0},
        Case{"TrueIsOne", R"({"hiscore":true,"name":"x"})", 0, 1, R"({"hiscore":true,"name":"x"})", 1},
        Case{"FalseIsZero", R"({"hiscore":false,"name":"x"})", 9, 0, R"({"hiscore":false,"name":"x"})", 0},
        Case{"BigIntegerClamped", R"({"hiscore":4294967303,"name":"x"})", 0, 0,
             R"({"hiscore":4294967303,"name":"x"})", INT_MAX},
        Case{"IntegerJustPastIntClamped", R"({"hiscore":2147483648,"name":"x"})", 0, 0,
             R"({"hiscore":2147483648,"name":"x"})", INT_MAX},
        Case{"HugeExponentClamped", R"({"hiscore":1e10,"name":"x"})", 0, 5, R"({"hiscore":1e10,"name":"x"})",
             INT_MAX},
        Case{"Beyond64BitsClamped", R"({"hiscore":123456789012345678901234,"name":"x"})", 0, 5,
             R"({"hiscore":123456789012345678901234,"name":"x"})", INT_MAX},
        Case{"HugeNegativeClamped", R"({"hiscore":-1e15,"name":"x"})", 0, 3, Written(3), 3},
        Case{"TrailingTextIgnored", R"({"hiscore":3,"name":"x"} and then some)", 0, 2,
             R"({"hiscore":3,"name":"x"} and then some)", 3},
        Case{"ByteOrderMarkAccepted", "\xEF\xBB\xBF{\"hiscore\":6,\"name\":\"x\"}", 0, 1,
             "\xEF\xBB\xBF{\"hiscore\":6,\"name\":\"x\"}", 6}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.label); });

// Damaged files count as absent: one log line names the problem, the best of
// the run stands, and a beaten best replaces the damaged file with a sound one.
struct Damage {
    const char *label;
    // A std::string rather than a C string, because the "Binary" content begins with a zero byte
    // and is built with an explicit length of 4.
    std::string content;
    // The end of the expected log line, after "ignored: ".
    const char *problem;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsIgnoredWithOneLineAndReplacedByANewBest) {
    const Damage &d = GetParam();
    ScratchDir dir;
    // The whole log output is compared with this single line, so a second message or a different
    // wording fails the test.
    const std::string line = std::string("High score file userdata.kdat ignored: ") + d.problem + "\n";
    EXPECT_EQ(EnterGameOver(d.content, 4, 3), line);  // not beaten: the damaged file stays
    EXPECT_EQ(topscore, 4);
    EXPECT_EQ(FileBytes("userdata.kdat"), d.content);

    // The damaged file from the first visit is still there and is reported once more. Then 9 beats
    // the run's best of 4 and the file is replaced.
    EXPECT_EQ(EnterGameOver(std::nullopt, 4, 9), line);  // beaten: a sound file replaces it
    EXPECT_EQ(topscore, 9);
    EXPECT_EQ(FileBytes("userdata.kdat"), Written(9));
}

// Calls the parser directly because the screen hides a result of INT_MIN: almost any score beats
// it and takes its place. -2147483648.5 cut toward zero is exactly INT_MIN, and -0.5 gives 0.
TEST(HighScoreParse, OutOfRangeFractionsClampToTheIntRange) {
    EXPECT_EQ(ParseHighScore(R"({"hiscore":-1e15,"name":""})", nullptr), INT_MIN);
    EXPECT_EQ(ParseHighScore(R"({"hiscore":2147483647.9,"name":""})", nullptr), INT_MAX);
    EXPECT_EQ(ParseHighScore(R"({"hiscore":-2147483648.5,"name":""})", nullptr), INT_MIN);
    EXPECT_EQ(ParseHighScore(R"({"hiscore":-0.5,"name":""})", nullptr), 0);
}

// A stored best past the 32-bit range is clamped alike whether the file
// writes it as a whole number or with a fraction.
TEST(HighScoreParse, OutOfRangeWholeNumbersClampLikeFractions) {
    struct Pair {
        const char *whole, *fraction;
        int expected;
    };
    // The rows sit at or just past the limits of 32-bit and 64-bit integers. 9223372036854775807.0
    // read as a double rounds up to 2^63, which no longer fits a signed 64-bit integer, so
    // clamping has to come before any conversion.
    const Pair pairs[] = {
        {"2147483647", "2147483647.5", INT_MAX},
        {"2147483648", "2147483648.5", INT_MAX},
        {"4294967303", "4294967303.25", INT_MAX},
        {"9223372036854775807", "9223372036854775807.0", INT_MAX},
        {"18446744073709551615", "18446744073709551615.0", INT_MAX},
        {"-2147483648", "-2147483648.5", INT_MIN},
        {"-2147483649", "-2147483649.5", INT_MIN},
        {"-4294967297", "-4294967297.75", INT_MIN},
        {"-9223372036854775808", "-9223372036854775808.0", INT_MIN},
    };
    for (const Pair &p : pairs) {
        const std::string whole = std::string(R"({"hiscore":)") + p.whole + R"(,"name":""})";
        const std::string fraction = std::string(R"({"hiscore":)") + p.fraction + R"(,"name":""})";
        EXPECT_EQ(ParseHighScore(whole, nullptr), p.expected) << p.whole;
        EXPECT_EQ(ParseHighScore(fraction, nullptr), p.expected) << p.fraction;
    }
}

// The rows also fix which problem is named. Text that does not parse is reported as such even when
// a score is readable in it, as in "Truncated". Valid JSON of another kind, such as null or 42, is
// "not a JSON object". "OtherKeysOnly" lacks both members, and the missing "hiscore" is the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(Damage{"Empty", "", "not valid JSON"}, Damage{"OpenBrace", "{", "not valid JSON"},
                      Damage{"Truncated", R"({"hiscore":12,"na)", "not valid JSON"},
                      Damage{"Comment", R"(/* best */ {"hiscore":1,"name":"x"})", "not valid JSON"},
                      Damage{"Binary", std::string("\x00\xff\x13\x37", 4), "not valid JSON"},
                      Damage{"Array", "[]", "not a JSON object"}, Damage{"Null", "null", "not a JSON object"},
                      Damage{"Number", "42", "not a JSON object"},
                      Damage{"OtherKeysOnly", R"({"score":5,"player":"x"})", "\"hiscore\" is missing"},
                      Damage{"NameMissing", R"({"hiscore":5})", "\"name\" is missing"},
                      Damage{"HiscoreMissing", R"({"name":"x"})", "\"hiscore\" is missing"},
                      Damage{"HiscoreString", R"({"hiscore":"5","name":"x"})", "\"hiscore\" is not a number"},
                      Damage{"HiscoreNull", R"({"hiscore":null,"name":"x"})", "\"hiscore\" is not a number"},
                      Damage{"HiscoreArray", R"({"hiscore":[5],"name":"x"})", "\"hiscore\" is not a number"},
                      Damage{"HiscoreObject", R"({"hiscore":{},"name":"x"})", "\"hiscore\" is not a number"},
                      Damage{"NameNumber", R"({"hiscore":5,"name":7})", "\"name\" is not a string"},
                      Damage{"NameNull", R"({"hiscore":5,"name":null})", "\"name\" is not a string"}),
    [](const testing::TestParamInfo<Damage> &info) { return std::string(info.param.label); });

TEST(HighScoreWrite, FailedWriteKeepsTheOldFileWhole) {
    ScratchDir dir;
    WriteFile("userdata.kdat", Written(7));
    fs::create_directory("userdata.kdat.tmp/");  // the temporary file cannot be created
    // An entry inside keeps the directory from being deleted by a plain remove, so the obstacle
    // stays in place for the whole call.
    fs::create_directory("userdata.kdat.tmp/keep");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteHighScore("userdata.kdat", 99));
    std::string log = GameLines(testing::internal::GetCapturedStdout());
    // The old best must survive byte for byte, which means the target may not be opened for
    // writing before the temporary file is complete.
    EXPECT_EQ(FileBytes("userdata.kdat"), Written(7));
    EXPECT_EQ(log, "Could not save the high score to userdata.kdat\n");
}

TEST(HighScoreWrite, ReplacesTheFileAndLeavesNothingElse) {
    ScratchDir dir;
    // If the new text were written over the old without truncation, leftover 'x' characters would
    // follow it and the comparison would fail.
    WriteFile("userdata.kdat", std::string(4096, 'x'));  // longer than the new content
    EXPECT_TRUE(WriteHighScore("userdata.kdat", 2147483647));
    EXPECT_EQ(FileBytes("userdata.kdat"), Written(2147483647));
    int entries = 0;
    // Adds 1 for each entry except the log file, so a leftover temporary file would raise the
    // count to 2.
    for (auto &entry : fs::directory_iterator(".")) entries += entry.path().filename() != "vexmora_log.txt";
    EXPECT_EQ(entries, 1);
}

}  // namespace
