#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace cli {

// "Reading | #########################                          |  50% 1.28 s": `done` of
// `total` steps after `seconds`.
std::string ProgressLine(const std::string& phase, int done, int total, double seconds);

// A progress bar on a terminal, redrawn in place; does nothing when not shown.
class Progress {
public:
    Progress(bool shown, int total, std::FILE* out = stderr);
    // Ends a bar still running.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void start(const std::string& phase);
    void update(int done);
    // Shows the phase complete and moves to the next line.
    void finish();

private:
    void draw(int done);

    bool shown_;
    int total_;
    std::FILE* out_;
    std::string phase_;
    std::chrono::steady_clock::time_point started_;
    std::string lastLine_;
    bool running_ = false;
};

}  // namespace cli
