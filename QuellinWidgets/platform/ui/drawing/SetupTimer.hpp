#pragma once
// Times the steps of font set-up for measurements. With QUELLIN_TRACE_TIMING=1 in the
// environment each outermost step (creating the private font set, registering a file) reports
// its time and the running total on standard error, so a measurement can tell font set-up apart
// from the rest of a render. Off by default; the total is kept either way. One thread at a time
// per total (the font library times itself under its own lock).

#include <chrono>

namespace ui {

class SetupTimer {
  public:
    /// Starts timing `step`, whose time is added to `total` (milliseconds) when it ends.
    SetupTimer(const char* step, double& total);
    ~SetupTimer();
    SetupTimer(const SetupTimer&) = delete;
    SetupTimer& operator=(const SetupTimer&) = delete;

  private:
    const char* step_;
    double& total_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace ui
