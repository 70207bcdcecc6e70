// test_logger.cpp -- the log: appended lines, flushed at once, copied to
// stdout, and kept whole when two threads write at the same time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/Logger.h"
#include "app_support.h"

namespace {

TEST(Logger, EachLineIsInTheFileAtOnceAndOnStdout) {
    ScratchDir dir;
    ::testing::internal::CaptureStdout();
    {
        Logger log;
        log.Log("first line");
        EXPECT_EQ(dir.LogLines(), std::vector<std::string>{"first line"}) << "not flushed";
        log.Log("Ünïcode и кириллица");
        EXPECT_EQ(dir.LogLines().size(), 2u);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first line\nÜnïcode и кириллица\n");
}

TEST(Logger, ALaterLoggerAppends) {
    ScratchDir dir;
    WriteFile(dir.path() + "/vexmora_log.txt", "from an earlier run\n");
    ::testing::internal::CaptureStdout();
    { Logger().Log("one"); }
    { Logger().Log("two"); }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(dir.LogLines(), (std::vector<std::string>{"from an earlier run", "one", "two"}));
}

// Lines of different lengths from two threads: every line arrives whole, once.
TEST(Logger, TwoThreadsNeverMixTheirLines) {
    ScratchDir dir;
    constexpr int kLines = 2000;
    auto line = [](char who, int i) { return std::string(1 + i % 97, who) + " " + std::to_string(i); };
    ::testing::internal::CaptureStdout();
    {
        Logger log;
        auto writer = [&](char who) {
            for (int i = 0; i < kLines; ++i) log.Log(line(who, i));
        };
        std::thread a(writer, 'a'), b(writer, 'b');
        a.join();
        b.join();
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    std::map<std::string, int> seen;
    for (const std::string &l : dir.LogLines()) ++seen[l];
    ASSERT_EQ(seen.size(), 2u * kLines) << "lines torn or lost";
    for (char who : {'a', 'b'}) {
        for (int i = 0; i < kLines; i += 101) EXPECT_EQ(seen[line(who, i)], 1) << line(who, i);
    }
    size_t stdoutLines = 0;
    for (char c : out) stdoutLines += c == '\n';
    EXPECT_EQ(stdoutLines, 2u * kLines);
    EXPECT_NE(out.find("\n" + line('b', 1999) + "\n"), std::string::npos);
}

// A log that cannot be opened (here a directory) drops the file copy only.
TEST(Logger, UnopenableFileStillPrintsEveryLine) {
    ScratchDir dir;
    RunCommand("mkdir '" + dir.path() + "/vexmora_log.txt'");
    ::testing::internal::CaptureStdout();
    {
        Logger log;
        log.Log("still here");
        log.Log("and here");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "still here\nand here\n");
}

}  // namespace
