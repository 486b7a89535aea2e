/*
 * Hides banners when the object is enabled and shows them again when it is disabled.
 */
#include "promo/HideBanner.h"

#include "ads/AddsCalling.h"

void HideBanner::OnEnable() {
    try {
        if (auto* calling = AddsCalling::Instance()) calling->HideBanner();
        // Stops the repeat of an earlier enabling first, so that two never run side by side.
        StopCoroutine();
        m_Coroutine = StartSequence(AddsCalling::RunFunctionForDuration(
                                        [] {
                                            // Looked up anew on each call, since the instance may
                                            // be gone by then.
                                            if (auto* calling = AddsCalling::Instance()) calling->HideBanner();
                                        },
                                        5, 0.5f)
                                        .Named("HideBanner.RepeatHide"));
    } catch (...) {
    }
}

void HideBanner::OnDisable() {
    try {
        if (auto* calling = AddsCalling::Instance()) calling->ShowBanner();
        StopCoroutine();
    } catch (...) {
    }
}

void HideBanner::StopCoroutine() {
    if (m_Coroutine) StopSequence(m_Coroutine);
}
