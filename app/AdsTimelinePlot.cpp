/*
 * Collects marks and time spans during a run and later draws them as one SVG picture. Calls that
 * record data file it in a row picked by format and network, where an impression stays open from
 * its showing until its close or the next showing. WriteSvg then changes nothing: it maps seconds
 * to horizontal positions, paints grid and cooldown bands first, and walks a fixed grid of formats
 * and networks looking up each row. Data recorded under a pair outside that grid is kept but not
 * drawn. SVG paints in document order, so later output covers earlier output.
 */
#include "app/AdsTimelinePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kLeft = 190, kRight = 20, kTop = 56, kRowHeight = 34, kWidth = 1400;
// Interstitial has to stay first: the cooldown bands cover the top three rows, whichever format
// those hold.
const char* const kFormats[] = {"interstitial", "rewarded", "app_open"};
const char* const kNetworks[] = {"", "AppLovin", "LevelPlay"};

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Both the triangles and the legend take their colours here, so they agree. A reason not listed
// gets the same grey as no_ads.
const char* DropColour(const std::string& reason) {
    if (reason == "on_screen") return "#d62728";
    if (reason == "cooldown") return "#ff7f0e";
    if (reason == "grace") return "#bcbd22";
    if (reason == "pacing") return "#8c564b";
    return "#444444";  // no_ads
}

// Works one character at a time, so an ampersand it has just written is not escaped again: "a<b"
// becomes "a&lt;b". Quotes pass unchanged, so the result suits element text, not attribute values.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}
}  // namespace

void AdsTimelinePlot::Point(const std::string& format, const std::string& network, Mark mark, double at, const std::string& reason) {
    rows_[Key(format, network)].dots.push_back({mark, at, reason});
}

// A second showing without a close ends the first span at the new time, so two impressions in one
// row meet instead of overlapping. With showings at 10 and 25, the row holds the span 10 to 25 and
// is open since 25.
void AdsTimelinePlot::ImpressionShown(const std::string& format, const std::string& network, double at) {
    Row& r = rows_[Key(format, network)];
    if (r.openSince >= 0) r.spans.push_back({r.openSince, at});
    r.openSince = at;
}

void AdsTimelinePlot::ImpressionClosed(const std::string& format, const std::string& network, double at) {
    Row& r = rows_[Key(format, network)];
    // Negative means nothing is open, which leaves 0 usable as a start time. A close without a
    // showing is ignored.
    if (r.openSince < 0) return;
    r.spans.push_back({r.openSince, at});
    r.openSince = -1;
}

void AdsTimelinePlot::CoolDown(double from, double to) { coolDowns_.push_back({from, to}); }

void AdsTimelinePlot::WriteSvg(std::ostream& out, double seconds, const std::string& title) const {
    // Keeps the divisions by seconds below away from zero for an empty run.
    seconds = std::max(seconds, 1.0);
    // Must equal the number of formats times the number of networks (3 x 3), because the axis and
    // the legend are placed below this many rows.
    const int rows = 9;
    const double plotWidth = kWidth - kLeft - kRight;
    const double height = kTop + rows * kRowHeight + 92;
    // Times outside the run are pinned to the plot's edges. In a 600 s run the plot is 1190 wide,
    // so 150 s lands at 190 + 297.5 = 487.5.
    auto x = [&](double t) { return Num(kLeft + std::clamp(t / seconds, 0.0, 1.0) * plotWidth); };
    // The lower limit keeps short spans visible: 0.1 s of a 600 s run would otherwise be about 0.2
    // wide.
    auto w = [&](double a, double b) { return Num(std::max(0.6, (b - a) / seconds * plotWidth)); };

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height << "\" viewBox=\"0 0 " << kWidth << " " << height
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">" << Escape(title) << "</text>\n";

    // Time axis: ticks at a round step.
    const double steps[] = {10, 30, 60, 120, 300, 600, 1800, 3600, 7200, 14400};
    // Takes the first step that splits the run into at most 16 parts. For 600 s, 10 gives 60 parts
    // and 30 gives 20, so 60 is chosen with 10 parts.
    double step = steps[0];
    for (double s : steps)
        if (seconds / s <= 16) {
            step = s;
            break;
        }
    const double axisY = kTop + rows * kRowHeight;
    // The small tolerance keeps the tick at the very end when rounding leaves seconds just below
    // it.
    for (double t = 0; t <= seconds + 1e-6; t += step) {
        out << "<line x1=\"" << x(t) << "\" y1=\"" << kTop << "\" x2=\"" << x(t) << "\" y2=\"" << axisY << "\" stroke=\"#e4e4e4\"/>\n";
        const std::string label = seconds >= 7200 ? Num(t / 3600) + " h" : Num(t / 60) + " min";
        // The first label grows rightwards and the last one leftwards, so neither is centred over
        // the plot's edge. In a 600 s run with step 60, only the tick at 600 counts as last, since
        // 540 + 30 is still inside.
        const char* anchor = t == 0 ? "start" : t + step / 2 > seconds ? "end" : "middle";
        out << "<text x=\"" << x(t) << "\" y=\"" << axisY + 16 << "\" text-anchor=\"" << anchor << "\" fill=\"#555\">" << label << "</text>\n";
    }

    // Cooldown windows behind the interstitial rows.
    for (const Span& s : coolDowns_)
        out << "<rect x=\"" << x(s.from) << "\" y=\"" << kTop << "\" width=\"" << w(s.from, s.to) << "\" height=\"" << 3 * kRowHeight
            << "\" fill=\"#ff7f0e\" fill-opacity=\"0.13\"/>\n";

    int row = 0;
    for (const char* format : kFormats) {
        for (const char* network : kNetworks) {
            const double top = kTop + row * kRowHeight, mid = top + kRowHeight / 2;
            out << "<line x1=\"" << kLeft << "\" y1=\"" << top + kRowHeight << "\" x2=\"" << kWidth - kRight << "\" y2=\"" << top + kRowHeight
                << "\" stroke=\"#bbbbbb\"/>\n";
            out << "<text x=\"" << kLeft - 8 << "\" y=\"" << mid + 4 << "\" text-anchor=\"end\">" << format << " \u00b7 "
                << (*network ? network : "requests") << "</text>\n";
            auto it = rows_.find(Key(format, network));
            // Advances before the early exit, so a row without data still takes its place with its
            // label and line, and the rows below stay aligned.
            ++row;
            if (it == rows_.end()) continue;
            const Row& r = it->second;
            // Works on a copy, so a still open impression can be given an end at the run's end
            // without closing it in the stored row.
            std::vector<Span> spans = r.spans;
            if (r.openSince >= 0) spans.push_back({r.openSince, seconds});
            for (const Span& s : spans)
                out << "<rect x=\"" << x(s.from) << "\" y=\"" << mid - 7 << "\" width=\"" << w(s.from, s.to) << "\" height=\"14\" fill=\"#1f77b4\"/>\n";
            // Drawn after the bars so that marks stay visible on top of an impression.
            for (const Dot& d : r.dots) {
                const std::string cx = x(d.at);
                switch (d.mark) {
                    case Mark::Request:
                        out << "<line x1=\"" << cx << "\" y1=\"" << mid - 9 << "\" x2=\"" << cx << "\" y2=\"" << mid + 9 << "\" stroke=\"#1f77b4\"/>\n";
                        break;
                    case Mark::Drop:
                        out << "<path d=\"M" << cx << " " << Num(mid + 3) << "l-4 -7h8z\" fill=\"" << DropColour(d.reason) << "\"><title>dropped: "
                            << Escape(d.reason) << "</title></path>\n";
                        break;
                    // Loads and failed loads use the same short tick at the row's top edge and
                    // differ only in colour, which leaves the middle free for requests and bars.
                    case Mark::Load:
                        out << "<line x1=\"" << cx << "\" y1=\"" << top + 2 << "\" x2=\"" << cx << "\" y2=\"" << top + 8 << "\" stroke=\"#999\"/>\n";
                        break;
                    case Mark::LoadFailed:
                        out << "<line x1=\"" << cx << "\" y1=\"" << top + 2 << "\" x2=\"" << cx << "\" y2=\"" << top + 8 << "\" stroke=\"#d62728\"/>\n";
                        break;
                    case Mark::Retry:
                        out << "<path d=\"M" << cx << " " << Num(top + kRowHeight - 2) << "l-3.5 -6h7z\" fill=\"#9467bd\"/>\n";
                        break;
                    // Draws nothing, since the bars come from the spans and not from dots.
                    case Mark::Impression: break;
                    case Mark::DisplayFailed:
                        out << "<circle cx=\"" << cx << "\" cy=\"" << mid << "\" r=\"3.5\" fill=\"none\" stroke=\"#d62728\" stroke-width=\"1.5\"/>\n";
                        break;
                    case Mark::Reward:
                        out << "<circle cx=\"" << cx << "\" cy=\"" << mid - 10 << "\" r=\"3\" fill=\"#2ca02c\"/>\n";
                        break;
                    // Runs the full height of the plot, whichever row holds the mark, so it can be
                    // read against all formats at once.
                    case Mark::Overlap:
                        out << "<line x1=\"" << cx << "\" y1=\"" << kTop << "\" x2=\"" << cx << "\" y2=\"" << axisY << "\" stroke=\"#d62728\" stroke-width=\"2\"/>\n";
                        break;
                }
            }
        }
    }

    // Legend.
    double lx = kLeft, ly = axisY + 42;
    // Places entries from left to right, estimating 7 units per label character plus 22 for the
    // shape and gap. An entry that would pass the right margin starts a new line. With the present
    // entries, "dropped: no_ads" would end at 1399, beyond 1380, so it opens the second line,
    // which still fits in the 92 units reserved below the rows.
    auto item = [&](const std::string& shape, const std::string& label) {
        const double width = 22 + 7.0 * static_cast<double>(label.size());
        if (lx + width > kWidth - kRight) {
            lx = kLeft;
            ly += 22;
        }
        out << "<g transform=\"translate(" << Num(lx) << " " << Num(ly) << ")\">" << shape << "<text x=\"12\" y=\"4\">" << label << "</text></g>\n";
        lx += width;
    };
    item("<line x1=\"0\" y1=\"-7\" x2=\"0\" y2=\"7\" stroke=\"#1f77b4\"/>", "request");
    item("<rect x=\"-4\" y=\"-6\" width=\"10\" height=\"12\" fill=\"#1f77b4\"/>", "on screen");
    item("<circle cx=\"0\" cy=\"0\" r=\"3\" fill=\"#2ca02c\"/>", "reward");
    item("<line x1=\"0\" y1=\"-4\" x2=\"0\" y2=\"3\" stroke=\"#999\"/>", "load");
    item("<line x1=\"0\" y1=\"-4\" x2=\"0\" y2=\"3\" stroke=\"#d62728\"/>", "load failed");
    item("<path d=\"M0 3l-3.5 -6h7z\" fill=\"#9467bd\"/>", "retry");
    item("<circle cx=\"0\" cy=\"0\" r=\"3.5\" fill=\"none\" stroke=\"#d62728\"/>", "display failed");
    for (const char* reason : {"on_screen", "cooldown", "grace", "pacing", "no_ads"})
        item(std::string("<path d=\"M0 3l-4 -7h8z\" fill=\"") + DropColour(reason) + "\"/>", std::string("dropped: ") + reason);
    item("<rect x=\"-4\" y=\"-6\" width=\"10\" height=\"12\" fill=\"#ff7f0e\" fill-opacity=\"0.25\"/>", "cooldown");
    out << "</svg>\n";
}
