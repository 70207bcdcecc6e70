// Logger.h -- the run's log: plain lines to "vexmora_log.txt" and to stdout.
#pragma once

#include <fstream>
#include <mutex>
#include <string>

class Logger {
public:
    Logger();  // open "vexmora_log.txt" for appending (created if missing)
    ~Logger();
    void Log(std::string text);  // write text + "\n" to stdout and the file, flush the file

private:
    std::fstream file;
    // The main thread and the network thread both log; one lock keeps each
    // line whole in the file and on stdout.
    std::mutex lock;
};
