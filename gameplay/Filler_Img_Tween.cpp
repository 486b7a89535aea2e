/*
 * Passes activation and the first frame on as events and runs the fill animation, which reports
 * its own end.
 */
#include "gameplay/Filler_Img_Tween.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void Filler_Img_Tween::OnEnable() { EnabledEvent.Invoke(); }

void Filler_Img_Tween::Start() { FirstFrameEvent.Invoke(); }

void Filler_Img_Tween::StartFiller() {
    auto* image = filler_Img.Get();
    if (!image) return;
    engine::Ref<Filler_Img_Tween> self(this);
    auto fill = engine::Tweens::FillAmount(*image, 1.0f, fillDuration).SetDelay(fillDelay);
    // The fill starts at 0 whatever the image shows now; with the default values it ends 1.1 s
    // after the call.
    engine::Tweens::From(fill, 0.0f);
    fill.OnComplete([self] {
        if (auto* s = self.Get()) s->fillEndEvent.Invoke();
    });
}
