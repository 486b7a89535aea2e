// The back-off of one network's loads of one format: a failed or unavailable load is asked again
// after 2^n seconds (n failures in a row: 2, 4, 8 ... up to 64 s); a load that fills starts over.
#pragma once

namespace VexAds {

class LoadRetry {
public:
    static constexpr double kFirstSeconds = 2.0;
    static constexpr double kLastSeconds = 64.0;

    // A load failed at `now` (seconds of real time): answers the wait before the next ask.
    double Failed(double now);
    // A load filled: the next failure waits kFirstSeconds again, and no ask is pending.
    void Succeeded();
    // The pending ask is due at `now`.
    bool Due(double now) const { return due_ >= 0 && now >= due_; }
    // The pending ask is being made (or made moot by another load).
    void Asked() { due_ = -1; }
    bool Pending() const { return due_ >= 0; }
    int Failures() const { return failures_; }

private:
    int failures_ = 0;
    double due_ = -1;
};

}  // namespace VexAds
