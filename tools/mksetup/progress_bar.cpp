// The progress line: the clock is read only here, and only to show a rate; the cabinet's bytes
// never depend on it.
#include "tools/mksetup/progress_bar.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "tools/console/console_text.h"

namespace {

constexpr int BarWidth = 20;
constexpr double Megabyte = 1024.0 * 1024.0;
constexpr double RedrawSeconds = 0.1;

}  // namespace

// Clamping done keeps the bar and percentage at or below 100%. A total of 0 counts as finished
// (fraction 1.0), so an empty cabinet shows a full bar.
std::string FormatProgress(uint64_t done, uint64_t total, double seconds) {
    if (done > total) done = total;
    const double fraction = total ? double(done) / double(total) : 1.0;
    std::string bar(BarWidth, ' ');
    for (int i = 0; i < int(fraction * BarWidth); ++i) bar[size_t(i)] = '#';
    char rate[32] = "";
    // With no time elapsed, as on a first call at 0 seconds, the rate field stays empty so no
    // division by zero happens.
    if (seconds > 0) std::snprintf(rate, sizeof rate, "%6.1f MB/s", double(done) / Megabyte / seconds);
    char line[160];
    std::snprintf(line, sizeof line, "mksetup: [%s] %3d%%  %7.1f of %.1f MB  %s", bar.c_str(), int(fraction * 100),
                  double(done) / Megabyte, double(total) / Megabyte, rate);
    return line;
}

std::function<void(uint64_t, uint64_t)> TerminalProgress() {
    if (!IsTerminal(stderr)) return nullptr;
    using Clock = std::chrono::steady_clock;
    // The lambda holds this state through a shared_ptr, so every copy of the callback shares one
    // start time, one last-draw time and one finished flag.
    struct State {
        Clock::time_point start = Clock::now();
        Clock::time_point drawn;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    return [state](uint64_t done, uint64_t total) {
        if (state->finished) return;
        const Clock::time_point now = Clock::now();
        const bool last = done >= total;
        // The first call draws at once because drawn is still the default time_point. The final
        // call (done >= total) is never skipped, so 100% and the newline always appear.
        if (!last && state->drawn != Clock::time_point() &&
            std::chrono::duration<double>(now - state->drawn).count() < RedrawSeconds) {
            return;
        }
        state->drawn = now;
        // Once the last line is drawn, the check at the top ignores any later call, so the newline
        // is written only once.
        state->finished = last;
        const std::string line = FormatProgress(done, total, std::chrono::duration<double>(now - state->start).count());
        // The "\r" returns to the start of the line, so each redraw overwrites the previous one.
        PrintText(stderr, "\r%s%s", line.c_str(), last ? "\n" : "");
        std::fflush(stderr);
    };
}
