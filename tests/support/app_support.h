// app_support.h -- helpers for tests that run the game: a scratch working
// directory, reading the log, and running the real binary with a time limit.
#pragma once

#include <testkit.h>

#include <optional>
#include <string>
#include <vector>

// A fresh directory under /tmp that becomes the working directory for the
// object's lifetime (the log and "userdata.kdat" land there).
class ScratchDir : public testkit::ScratchDir {
public:
    ScratchDir() : testkit::ScratchDir(Enter) {}
    void LinkData() const;                      // data -> the repository's data/ (symlink)
    void MakeEmptyData() const;                 // an empty data/ directory
    std::vector<std::string> LogLines() const;  // lines of vexmora_log.txt, in order
};

std::vector<std::string> ReadLines(const std::string &file);  // without line ends (LF or CR LF)
using testkit::ReadFile;                                      // all its bytes, "" when it cannot be read
using testkit::WriteFile;                                     // replaces whatever was there
using testkit::SourcePath;                                    // "<repository>/<relative>"
std::string DataPath(const std::string &relative);            // "<repository>/data/<relative>"
std::string GameBinary();  // this build tree's game (tree_paths.cpp, written by CMake)
std::string BuildTree();   // this build tree's folder
// All of a file's bytes; nullopt when it cannot be opened.
std::optional<std::string> FileBytes(const std::string &file);

// A child process of the real game binary, started in `workdir`; or of
// `command` (program and arguments, looked up in PATH), such as the Windows
// build under Wine. Its standard output goes to a file that Stdout() reads,
// or, with `closedStdout`, into a pipe nobody reads any more (as
// `vexmora | head` becomes once head is done).
class GameProcess {
public:
    GameProcess(const std::string &workdir, const std::vector<std::string> &extraEnv = {},
                const std::vector<std::string> &command = {}, bool closedStdout = false);
    ~GameProcess();                              // kills the child if it still runs
    bool WaitExit(double seconds, int *status);  // true when it exited in time; status = exit code
    std::string Stdout() const;                  // everything it printed so far (after WaitExit)
    bool Running() const;                        // started and not exited (does not reap it)
    int pid() const { return child; }

private:
    int child = -1;
    std::string outFile;
};

// Runs a shell command, returns its exit status (used for xdotool).
int RunCommand(const std::string &command);
std::string CommandOutput(const std::string &command);  // what a shell command printed
// Waits for an X window titled `title` and returns its id, or "" after
// `seconds` or, when `game` is given, as soon as that process has ended.
std::string WaitForWindow(const std::string &title, double seconds, const GameProcess *game = nullptr);

// Ceiling for a wait on the game's own progress (its window, a log line,
// its exit): generous, because a sanitized build on a machine busy with
// other work can be many times slower than usual. A wait ends as soon as
// what it waits for happens; how fast that is belongs in bench/.
constexpr double kProgressCeilingSeconds = 120;
