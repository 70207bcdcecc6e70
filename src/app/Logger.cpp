// Logger.cpp -- every line goes to stdout and, flushed at once, to the log file.
// A log file that cannot be opened is not an error: the stream stays failed,
// its writes are dropped, and the lines still reach stdout.
#include "app/Logger.h"

#include <cstdio>

Logger::Logger() : file("vexmora_log.txt", std::ios::in | std::ios::out | std::ios::app) {}

Logger::~Logger() {
    std::lock_guard<std::mutex> guard(lock);
    file.close();
}

void Logger::Log(std::string text) {
    text += '\n';
    std::lock_guard<std::mutex> guard(lock);
    std::fwrite(text.data(), 1, text.size(), stdout);
    file << text;
    file.flush();
}
