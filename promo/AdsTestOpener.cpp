/*
 * Checks for a mouse press each frame and flips the panel's visibility once enough quick corner
 * presses have gathered.
 */
#include "promo/AdsTestOpener.h"

#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/time/Time.h"
#include "promo/InHouseSettings.h"

void AdsTestOpener::Start() {
    if (auto* p = Panel.Get()) p->SetActive(InHouseSettings::Get().diagnostics);
}

void AdsTestOpener::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const auto pos = engine::Input::mousePosition();
    Tap(pos.x, pos.y);
}

void AdsTestOpener::Tap(float x, float y) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A press outside the corner empties the run. On a 1000 by 2000 screen, x up to 120 with y
    // from 1760 counts.
    if (x > w * kCorner || y < h * (1 - kCorner)) {
        taps_.clear();
        return;
    }
    const double now = engine::Time::realtimeSinceStartup();
    std::erase_if(taps_, [&](double t) { return now - t > kWithinSeconds; });
    taps_.push_back(now);
    if (static_cast<int>(taps_.size()) >= kTaps) {
        taps_.clear();
        Toggle();
    }
}

void AdsTestOpener::Toggle() {
    if (auto* p = Panel.Get()) p->SetActive(!p->ActiveSelf());
}
