// Registers the two network adapters, the timed interstitial and the ad-break helpers.
#pragma once

void RegisterAdNetworkTypes();
