/*
 * Keeps one adapter pointer per network for the run, with Max in slot 0 and any other value in
 * slot 1.
 */
#include "ads/IAdsInterface.h"

engine::RunStatic<AdsNetworks::Slots> AdsNetworks::s_slots;

IAdsAdapter* AdsNetworks::Get(Network n) { return s_slots.Get().adapters[n == Max ? 0 : 1]; }

void AdsNetworks::Set(Network n, IAdsAdapter* adapter) { s_slots.Get().adapters[n == Max ? 0 : 1] = adapter; }

void AdsNetworks::Clear(Network n, IAdsAdapter* adapter) {
    auto& slot = s_slots.Get().adapters[n == Max ? 0 : 1];
    if (slot == adapter) slot = nullptr;
}
