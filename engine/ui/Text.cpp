/*
 * Turns a label's string into coloured runs and hands them to the draw list as one text block.
 * Runs() caches the parsed result against the text, base colour and rich-text flag, and both Emit
 * and PlainText read through it. RecordLook feeds the layout pass's state comparison, with a
 * counter standing in for the strings.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

struct Named {
    const char* name;
    unsigned rgba;
};
// Values are 0xRRGGBBAA. Names must be lower case, because ParseColor lowers its input before
// comparing.
constexpr Named kNamed[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},  {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},  {"cyan", 0x00ffffff},
    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},  {"grey", 0x808080ff},   {"gray", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},  {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff},
    {"olive", 0x808000ff},  {"orange", 0xffa500ff}, {"purple", 0x800080ff},   {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},   {"white", 0xffffffff},  {"yellow", 0xffff00ff},
};

// Unpacks 0xRRGGBBAA into 0..1 channels: 0xffa500ff gives 1, 165/255 = 0.647, 0 and 1.
Color FromRgba(unsigned v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Ignores case on the text's side only, so `prefix` must be given in lower case.
bool StartsWith(const std::string& s, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Text::ParseColor(const std::string& value, Color& out) {
    std::string v = value;
    // Strips one matching pair of quotes; the size test keeps a lone quote from matching itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        // '#' plus six or eight digits; the limit also keeps the value within 32 bits.
        if (v.size() != 7 && v.size() != 9) return false;
        unsigned rgba = 0;
        for (std::size_t i = 1; i < v.size(); ++i) {
            int d = HexDigit(v[i]);
            if (d < 0) return false;
            rgba = rgba * 16 + static_cast<unsigned>(d);
        }
        // No alpha digits means opaque: #ff0000 becomes 0xff0000ff.
        if (v.size() == 7) rgba = rgba * 256 + 0xff;
        out = FromRgba(rgba);
        return true;
    }
    std::string lower;
    for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNamed)
        if (lower == n.name) {
            out = FromRgba(n.rgba);
            return true;
        }
    return false;
}

// Scans once, gathering characters in `current` and keeping open colours on a stack, so nested
// tags return to the outer colour. "a<color=red>b</color>c" gives three runs: base, red, base.
std::vector<UiTextRun> Text::ParseRichText(const std::string& text, Color base) {
    std::vector<UiTextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto colour = [&] { return stack.empty() ? base : stack.back(); };
    // Must run before the stack is pushed or popped, since it colours the gathered text with the
    // stack's top at that moment.
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == colour())
            runs.back().text += current;
        else
            runs.push_back({current, colour()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string inner = text.substr(i + 1, close - i - 1);
                Color c;
                if (StartsWith(text, i, "<color=") && ParseColor(inner.substr(6), c)) {
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                // The closing tag has eight characters, so its '>' sits at offset 7.
                if (StartsWith(text, i, "</color>") && close == i + 7) {
                    // A stray closing tag with nothing open is text like any other.
                    if (!stack.empty()) {
                        flush();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                }
                // Style tags vanish without cutting the run. They match in lower case only, and
                // "size=" needs something after it, so "<size=>" stays as text.
                const bool style = inner == "b" || inner == "/b" || inner == "i" || inner == "/i" || inner == "/size" ||
                                   (inner.rfind("size=", 0) == 0 && inner.size() > 5);
                if (style) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unrecognised '<' is copied alone and the scan goes on right behind it, so in "<x <b>"
        // the inner <b> is still dropped.
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

const std::vector<UiTextRun>& Text::Runs() {
    // The zero count forces the first parse even if the fields happen to equal the cached ones.
    if (text != parsedText_ || color != parsedColor_ || richText != parsedRich_ || parseCount_ == 0) {
        parsedText_ = text;
        parsedColor_ = color;
        parsedRich_ = richText;
        ++parseCount_;
        if (richText)
            runs_ = ParseRichText(text, color);
        else
            runs_ = text.empty() ? std::vector<UiTextRun>{} : std::vector<UiTextRun>{{text, color}};
    }
    return runs_;
}

std::string Text::PlainText() {
    std::string out;
    for (auto& r : Runs()) out += r.text;
    return out;
}

void Text::Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) {
    const auto& runs = Runs();
    if (runs.empty()) return;
    const float a = alpha * tint.a;
    if (a <= 0 || rt.rect().width <= 0) return;
    const std::size_t index = list.textCount;
    UiTextBlock& block = list.NewText();
    // Assigned into the kept runs, so a steady frame copies text without allocating.
    block.runs.resize(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& r = runs[i];
        block.runs[i].text.assign(r.text);
        // `a` already holds the inherited alpha times the tint's, so only the run's own alpha is
        // multiplied in.
        block.runs[i].color = {r.color.r * tint.r, r.color.g * tint.g, r.color.b * tint.b, r.color.a * a};
    }
    const Rect& rr = rt.rect();
    block.rect = {rr.x, rr.y, rr.width, rr.height};
    block.axisX = rt.ScreenAffine().axisX;
    block.axisY = rt.ScreenAffine().axisY;
    block.origin = rt.ScreenAffine().origin;
    block.fontSize = fontSize;
    block.lineSpacing = lineSpacing;
    block.alignment = static_cast<int>(alignment);
    block.wrap = wrap;
    block.font = font;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.text = static_cast<int>(index);
    c.clip = rt.clip_;
    c.clipped = rt.clipped_;
    c.canvasOrder = canvasOrder;
    list.commands.push_back(std::move(c));
}

void Text::RecordLook(UiStateRecord& record) const {
    Graphic::RecordLook(record);
    // Strings are compared with the copy kept at the last change, and recorded by that count.
    if (text != lookText_ || font != lookFont_) {
        lookText_ = text;
        lookFont_ = font;
        ++lookVersion_;
    }
    record.Add(lookVersion_);
    record.Add(fontSize);
    record.Add(alignment);
    record.Add(richText);
    record.Add(wrap);
    record.Add(lineSpacing);
}

}  // namespace engine
