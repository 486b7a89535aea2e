/*
 * Turns the parsed "ads" block into an AdSettings value, checking the type and range of what it
 * reads. Control goes from AdSettings::FromJson to ReadNetwork for each network given and on to
 * ReadFormat for its formats, each level adding its key to the path used in error messages. Keys
 * left out keep the defaults of the structs. The first bad key or value throws, and since results
 * are returned by value the caller never gets a half-read one.
 */
#include "engine/sdk/SandboxSettings.h"

#include <cmath>
#include <stdexcept>

namespace engine::sdk {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& key, const std::string& msg) { throw std::runtime_error(key + ": " + msg); }

void Object(const Json& v, const std::string& key) {
    if (!v.is_object()) Fail(key, "expected an object");
}

double Share(const Json& v, const std::string& key) {
    // The type test must come first: get<double>() on a non-number throws the JSON library's own
    // error, without the key path. NaN would slip through both comparisons, hence isfinite. 0 and
    // 1 are both accepted.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1)
        Fail(key, "expected a share from 0 to 1");
    return v.get<double>();
}

double Seconds(const Json& v, const std::string& key) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 3600)
        Fail(key, "expected seconds from 0 to 3600");
    return v.get<double>();
}

// A failure-mode share; false when `k` is not one.
bool ReadFailure(FailureShares& f, const std::string& k, const Json& v, const std::string& key) {
    // An unknown name returns false with nothing changed, leaving the caller to try or reject it;
    // a known name with a bad value throws.
    double* slot = k == "rewardMissing"          ? &f.rewardMissing
                   : k == "rewardAfterClose"     ? &f.rewardAfterClose
                   : k == "rewardOnInstantClose" ? &f.rewardOnInstantClose
                   : k == "closeOnBackground"    ? &f.closeOnBackground
                   : k == "stallAfterHidden"     ? &f.stallAfterHidden
                   : k == "resumeAfterClose"     ? &f.resumeAfterClose
                                                 : nullptr;
    if (!slot) return false;
    *slot = Share(v, key);
    return true;
}

// Starts from the network's failure shares and replaces just those the block names: with
// closeOnBackground 0.2 on the network and 0.5 under "rewarded", rewarded gets 0.5 and
// interstitial 0.2.
SandboxFormat ReadFormat(const Json& block, const std::string& path, const FailureShares& inherited) {
    Object(block, path);
    SandboxFormat f;
    f.failures = inherited;
    for (auto& [k, v] : block.items()) {
        const std::string key = path + "." + k;
        if (k == "fill") {
            f.fill = Share(v, key);
        } else if (k == "loadSeconds") {
            f.loadSeconds = Seconds(v, key);
        } else if (k == "displayFailure") {
            f.displayFailure = Share(v, key);
        } else if (k == "viewer") {
            if (!v.is_string()) Fail(key, "expected \"watch\", \"close\" or \"click\"");
            const std::string s = v.get<std::string>();
            if (s == "watch")
                f.viewer = Viewer::Watch;
            else if (s == "close")
                f.viewer = Viewer::Close;
            else if (s == "click")
                f.viewer = Viewer::Click;
            else
                Fail(key, "expected \"watch\", \"close\" or \"click\"");
        } else if (k == "watchSeconds") {
            f.watchSeconds = Seconds(v, key);
        } else if (k == "closeSeconds") {
            f.closeSeconds = Seconds(v, key);
        } else if (k == "clickSeconds") {
            f.clickSeconds = Seconds(v, key);
        } else if (!ReadFailure(f.failures, k, v, key)) {
            Fail(key, "unknown setting");
        }
    }
    return f;
}

// ReadNetwork's first pass skips these names unchecked, so a name added here also needs a read
// further down, or its block would be silently ignored.
bool IsFormatKey(const std::string& k) {
    return k == "interstitial" || k == "rewarded" || k == "banner" || k == "mrec" || k == "native" || k == "appOpen";
}

SandboxNetwork ReadNetwork(const Json& block, const std::string& path) {
    Object(block, path);
    SandboxNetwork n;
    // Network-wide failure shares first: they are the defaults of every format.
    FailureShares shares;
    // Format blocks wait for a second pass because items() runs in key order: "banner" would come
    // before "closeOnBackground" and miss its share.
    for (auto& [k, v] : block.items()) {
        const std::string key = path + "." + k;
        if (IsFormatKey(k) || ReadFailure(shares, k, v, key)) continue;
        if (k == "initSeconds") {
            n.initSeconds = Seconds(v, key);
        } else if (k == "hiddenWindowSeconds") {
            n.hiddenWindowSeconds = Seconds(v, key);
        } else if (k == "seed") {
            // Refuses -1 and 1.5, and also 1.0, which the parser stores as a floating-point
            // number.
            if (!v.is_number_unsigned()) Fail(key, "expected a whole number >= 0");
            n.seed = v.get<std::uint64_t>();
        } else {
            Fail(key, "unknown setting");
        }
    }
    const Json empty = Json::object();
    // A missing block is read as an empty object, so that format still gets the network's failure
    // shares.
    auto format = [&](const char* name) { return ReadFormat(block.contains(name) ? block[name] : empty, path + "." + name, shares); };
    n.interstitial = format("interstitial");
    n.rewarded = format("rewarded");
    n.banner = format("banner");
    n.mrec = format("mrec");
    // Left unset when absent, so MediumRect() and AppOpen() fall back to "mrec" and
    // "interstitial". A given block inherits nothing from those: with mrec fill 0.5 and an empty
    // "native", the native fill is 1.0.
    if (block.contains("native")) n.native = format("native");
    if (block.contains("appOpen")) n.appOpen = format("appOpen");
    return n;
}

}  // namespace

const char* ViewerName(Viewer viewer) {
    switch (viewer) {
        case Viewer::Watch: return "watch";
        case Viewer::Close: return "close";
        case Viewer::Click: return "click";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

AdSettings AdSettings::FromJson(const Json& block, const std::string& path) {
    Object(block, path);
    AdSettings s;
    for (auto& [k, v] : block.items()) {
        const std::string key = path + "." + k;
        if (k == "configUrl") {
            if (!v.is_string()) Fail(key, "expected a string");
            s.configUrl = v.get<std::string>();
        } else if (k == "sandbox") {
            Object(v, key);
            // Network names are case-sensitive; a network not listed keeps its struct defaults.
            for (auto& [net, nv] : v.items()) {
                if (net == "AppLovin")
                    s.sandbox.appLovin = ReadNetwork(nv, key + "." + net);
                else if (net == "LevelPlay")
                    s.sandbox.levelPlay = ReadNetwork(nv, key + "." + net);
                else
                    Fail(key + "." + net, "unknown network (\"AppLovin\" or \"LevelPlay\")");
            }
        } else {
            Fail(key, "unknown setting");
        }
    }
    return s;
}

}  // namespace engine::sdk
