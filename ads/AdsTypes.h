// Registers the ad configuration, facade and analytics components and the facade's static
// operations that scripts can call ("AdsManager.Interstitial_Ad", ...).
#pragma once

void RegisterAdsTypes();
