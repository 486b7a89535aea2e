/*
 * Counts down in Update between StartTimer and StopTimer, and latches expired_ at zero so the
 * limit can't be started again.
 */
#include "gameplay/TimeLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/time/Time.h"

void TimeLimit::StartTimer() {
    if (running_ || expired_) return;
    // Negative means never started; after a stop the time left is kept, and StartTimer resumes
    // from it.
    if (remaining_ < 0) remaining_ = std::max(0.0f, Seconds);
    running_ = true;
    Show();
}

void TimeLimit::StopTimer() { running_ = false; }

void TimeLimit::Update() {
    if (!running_) return;
    remaining_ = std::max(0.0f, remaining_ - engine::Time::deltaTime());
    Show();
    if (remaining_ <= 0) {
        running_ = false;
        expired_ = true;
        OnTimeUp.Invoke();
    }
}

std::string TimeLimit::Format(float seconds) {
    // Rounding up keeps 00:00 for the moment time is out: 59.2 reads 01:00.
    const long total = std::isfinite(seconds) ? static_cast<long>(std::ceil(std::max(0.0f, seconds))) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", total / 60, total % 60);
    return buf;
}

void TimeLimit::Show() {
    if (auto* l = Label.Get()) l->SetText(Format(remaining_));
}
