// app_support.cpp -- scratch directories, log reading and child processes for tests.
#include "app_support.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

std::string DataPath(const std::string &relative) { return SourcePath("data/" + relative); }

void ScratchDir::LinkData() const {
    // The link fails if the directory already has a data entry. That is only reported on stderr,
    // and the caller gets no sign of it.
    if (symlink(SourcePath("data").c_str(), File("data").c_str()) != 0) perror("symlink");
}

void ScratchDir::MakeEmptyData() const { mkdir(File("data").c_str(), 0755); }

std::vector<std::string> ScratchDir::LogLines() const { return ReadLines(File("vexmora_log.txt")); }

std::vector<std::string> ReadLines(const std::string &file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    // A log written on Windows ends its lines with CR LF.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> FileBytes(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    // An empty file opens and gives an empty string, so only a failed open gives nullopt.
    if (!in.is_open()) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

GameProcess::GameProcess(const std::string &workdir, const std::vector<std::string> &extraEnv,
                         const std::vector<std::string> &command, bool closedStdout) {
    outFile = workdir + "/.stdout";
    // Everything the child needs is allocated here: after fork() only the
    // calling thread exists, and an allocator lock held by another thread
    // at that moment would never be released.
    std::vector<std::string> argv = command;
    if (argv.empty()) argv = {GameBinary()};
    std::vector<char *> args;
    for (std::string &arg : argv) args.push_back(arg.data());
    // execvp finds the end of the arguments by this null. The pointers lead into the strings of
    // argv, which must stay unchanged until the exec.
    args.push_back(nullptr);
    // A copy, because putenv takes a writable string and extraEnv is const.
    std::vector<std::string> env = extraEnv;
    child = fork();
    if (child == 0) {
        // Changing directory in the child leaves the test's own working directory alone. A failed
        // setup step or exec ends the child with 127, which WaitExit then reports as its status.
        if (chdir(workdir.c_str()) != 0) _exit(127);
        int ends[2];
        if (closedStdout) {
            // With the read end closed before the exec, the program's first write to stdout
            // already meets a broken pipe.
            if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(127);
            close(ends[1]);
        } else if (freopen(outFile.c_str(), "w", stdout) == nullptr) {
            _exit(127);
        }
        // putenv keeps the pointer instead of copying the text, so env has to live until execvp
        // replaces the process.
        for (std::string &kv : env) putenv(kv.data());
        execvp(args[0], args.data());
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    // The test matters for -1, left by a failed fork or a finished WaitExit: kill(-1, SIGKILL)
    // would signal every process the user may signal.
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

// Polls every 20 ms without blocking. On a timeout the child keeps running and *status is left
// untouched. A child ended by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
bool GameProcess::WaitExit(double seconds, int *status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int raw = 0;
        pid_t done = waitpid(child, &raw, WNOHANG);
        if (done == child) {
            // Once reaped, the pid may be reused by the system, so the destructor and Running must
            // no longer use it.
            child = -1;
            *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string GameProcess::Stdout() const {
    std::ifstream in(outFile);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

int RunCommand(const std::string &command) {
    int raw = system(command.c_str());
    // Unlike in WaitExit, a shell ended by a signal gives -1 here.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool GameProcess::Running() const {
    if (child <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves an exited child to be reaped by WaitExit or the destructor. With WNOHANG,
    // si_pid stays 0 while the child still runs.
    return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

std::string CommandOutput(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
    return out;
}

std::string WaitForWindow(const std::string &title, double seconds, const GameProcess *game) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline && (game == nullptr || game->Running())) {
        // The title is matched as a regular expression against the whole window name. The timeout
        // bounds a hanging xdotool, since fgets blocks and the deadline is only checked between
        // rounds.
        FILE *pipe = popen(("timeout 10 xdotool search --name '^" + title + "$' 2>/dev/null").c_str(), "r");
        char line[64] = {0};
        // Only the first id printed is used; no output means no window yet.
        bool found = pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr;
        if (pipe != nullptr) pclose(pipe);
        if (found) {
            std::string id(line);
            while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
            return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}
