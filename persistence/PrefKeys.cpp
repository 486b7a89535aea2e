/*
 * Supplies the descriptive list of preference keys: name, default value and meaning. It neither
 * reads nor writes a preference, and a new key needs its row added here by hand.
 */
#include "persistence/PrefKeys.h"

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<PrefKeys::Key>& PrefKeys::Table() {
    // Names with angle brackets are patterns, not literal keys: OneTimeTaskLevel(3) yields
    // "OneTimeTaskLevel3", which an exact search of this table does not find.
    static const std::vector<Key> table = {
        {Activity, 0, "level index chosen on the level-selection screen; selects the level's scene and activity"},
        {UnlockedLevel, 0, "level progress: levels 1..UnlockedLevel are open besides level 0"},
        {"OneTimeTaskLevel<level>", 0, "1 once the level's last one-time tutorial task has started"},
        {ToturialDone, 0, "1 once the gameplay tutorial has ended"},
        {"<tutorial>ToturialDone", 0, "per-tutorial flag, set when that tutorial starts and when it ends"},
        {"<video tutorial panel>", 0, "1 once that video tutorial was watched to its end"},
        {FirstRun, 0, "0 until the settings screen has run once"},
        {Graphics_Setting, 0, "graphics quality level in use (0, 1 or 2)"},
        {T_Toturial, 0, "1 once the cutscene ad-break tutorial overlay has been shown"},
        {BannerTutorial, 0, "1 once the hide-banner tutorial has been completed"},
        {Show_Ads, 0, "0 during the initial interstitial grace period, then 1"},
        {adspur, 0, "1 once ads have been removed"},
        {SubscriptionOffer, 0, "second no-ads flag; never written by the game"},
        {CanShowRate, 0, "1 after the first request for the rating dialog"},
        {AmazonAds, 0, "1 selects the Amazon store link for the rating prompt; never written by the game"},
        {IsRussia, 0, "1 when the IP-geolocation lookup reported the country name \"Russia\""},
    };
    return table;
}
