/*
 * The first instance to wake stays registered until it is destroyed; later ones are ignored.
 */
#include "promo/AppTracking.h"

engine::RunStatic<engine::Ref<AppTracking>> AppTracking::s_instance;

void AppTracking::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<AppTracking>(this);
}

void AppTracking::OnDestroy() {
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<AppTracking>();
}
