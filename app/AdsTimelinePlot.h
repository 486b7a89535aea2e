// The picture of an `ads simulate` run: one timeline per full-screen format and network over the
// simulated time, with the game's requests and their drops by reason, the networks' load
// requests, failures and back-off retries, impressions from display to close, rewards, and the
// timed interstitial's cooldown windows. Written as a stand-alone SVG file.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

class AdsTimelinePlot {
public:
    // What one mark shows. Drops carry their reason ("on_screen", "cooldown", "grace", "pacing",
    // "no_ads").
    enum class Mark { Request, Drop, Load, LoadFailed, Retry, Impression, DisplayFailed, Reward, Overlap };

    // `format` is "interstitial", "rewarded" or "app_open"; `network` "AppLovin", "LevelPlay",
    // or "" for the game's own row of that format (requests and drops).
    void Point(const std::string& format, const std::string& network, Mark mark, double at, const std::string& reason = "");
    // An impression from its display to its close (an open end is drawn to the end of the run).
    void ImpressionShown(const std::string& format, const std::string& network, double at);
    void ImpressionClosed(const std::string& format, const std::string& network, double at);
    void CoolDown(double from, double to);

    void WriteSvg(std::ostream& out, double seconds, const std::string& title) const;

private:
    struct Dot {
        Mark mark;
        double at;
        std::string reason;
    };
    struct Span {
        double from, to;
    };
    struct Row {
        std::vector<Dot> dots;
        std::vector<Span> spans;
        double openSince = -1;
    };
    static std::string Key(const std::string& format, const std::string& network) { return format + "/" + network; }
    std::map<std::string, Row> rows_;
    std::vector<Span> coolDowns_;
};
