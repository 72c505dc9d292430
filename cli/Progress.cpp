/*
 * Draws one bar line over itself with a carriage return. start sets the phase and the clock,
 * update redraws, and finish or the destructor ends the line; running_ is true in between only for
 * a shown bar, so a hidden one prints nothing.
 */
#include "cli/Progress.h"

#include <algorithm>

namespace cli {

namespace {
constexpr int BarWidth = 50;
}  // namespace

std::string ProgressLine(const std::string& phase, int done, int total, double seconds) {
    // total must be above zero, as it divides below; 64 of 128 gives 25 marks and 50%.
    const int clamped = std::clamp(done, 0, total);
    const int filled = clamped * BarWidth / total;
    char tail[32];
    std::snprintf(tail, sizeof tail, " | %3d%% %.2f s", clamped * 100 / total, seconds);
    return phase + " | " + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(BarWidth - filled), ' ') + tail;
}

Progress::Progress(bool shown, int total, std::FILE* out)
    : shown_(shown), total_(total), out_(out) {}

Progress::~Progress() {
    if (running_) {
        std::fputc('\n', out_);
    }
}

void Progress::start(const std::string& phase) {
    phase_ = phase;
    started_ = std::chrono::steady_clock::now();
    // An empty last line makes the first draw of a phase go through.
    lastLine_.clear();
    running_ = shown_;
    draw(0);
}

void Progress::update(int done) {
    draw(done);
}

void Progress::finish() {
    // The full count is drawn even when the bar has not moved, so the final time is shown.
    draw(total_);
    if (running_) {
        std::fputc('\n', out_);
        running_ = false;
    }
}

void Progress::draw(int done) {
    if (!running_) {
        return;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
    const std::string line = ProgressLine(phase_, done, total_, elapsed.count());
    // The time alone changes on every step; the bar is redrawn when the bar moves.
    if (line.substr(0, line.rfind('%')) == lastLine_.substr(0, lastLine_.rfind('%')) &&
        done != total_) {
        return;
    }
    lastLine_ = line;
    std::fprintf(out_, "\r%s", line.c_str());
    std::fflush(out_);
}

}  // namespace cli
