/*
 * Turns blocks of coloured text into textured quads, using TrueType fonts baked into alpha
 * atlases. Load finds and opens a font; Layout then picks an atlas through AtlasFor, breaks the
 * runs into lines and places each glyph. Atlases are baked on demand and cached in atlases_ by the
 * rounded size from QuantizeSize, so nearby sizes share one. Text is decoded from UTF-8, and
 * characters outside the baked range show as '?'.
 */
#include "engine/render/UiFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <stb_truetype.h>

#include "engine/scene/Resources.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {

// UTF-8 to code points; anything malformed reads as '?'.
std::vector<std::uint32_t> Decode(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes that follow: 110 one, 1110 two, 11110
        // three. A stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 5, 4 or 3 for one, two or three extra bytes. C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        // After a malformed sequence only its first byte is skipped, so a valid character right
        // behind it is still read.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// The result indexes the glyph table directly, so the baked range must contain '?', and the space
// that Layout uses for tabs.
int GlyphIndex(std::uint32_t cp) {
    if (cp >= static_cast<std::uint32_t>(UiFont::kFirstChar) && cp < static_cast<std::uint32_t>(UiFont::kFirstChar + UiFont::kCharCount))
        return static_cast<int>(cp) - UiFont::kFirstChar;
    return '?' - UiFont::kFirstChar;
}

}  // namespace

// The order is the priority: Load takes the first path that opens.
std::vector<std::filesystem::path> UiFont::SearchPaths(const std::string& name) {
    std::vector<std::filesystem::path> paths;
    // The content's own fonts first (there is no content folder without a runtime).
    try {
        if (!Resources::Root().empty()) paths.push_back(Resources::Root() / "fonts" / (name + ".ttf"));
    } catch (const std::exception&) {
    }
    paths.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (name + ".ttf"));
    return paths;
}

std::unique_ptr<UiFont> UiFont::Load(const std::string& name) {
    // The name becomes part of a file path, so it must be a bare name: "DejaVuSans" passes, "a/b"
    // throws.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw std::runtime_error("font " + QuoteInput(name) + ": not a font name");
    std::string looked;
    for (const auto& p : SearchPaths(name)) {
        looked += (looked.empty() ? "" : ", ") + p.string();
        std::ifstream in(p, std::ios::binary);
        // Only a file that does not open is passed over; one that opens but is no font throws
        // instead of trying the next path.
        if (!in) continue;
        std::unique_ptr<UiFont> f(new UiFont());
        f->name_ = name;
        // stbtt_fontinfo keeps a pointer into these bytes, so data_ must not be changed or
        // reallocated after stbtt_InitFont.
        f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        f->info_.resize(sizeof(stbtt_fontinfo));
        auto* info = reinterpret_cast<stbtt_fontinfo*>(f->info_.data());
        const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
        if (f->data_.size() < 12 || offset < 0 || !stbtt_InitFont(info, f->data_.data(), offset))
            throw std::runtime_error("font " + QuoteInput(name) + ": " + p.string() + " is not a TrueType font");
        return f;
    }
    throw std::runtime_error("font " + QuoteInput(name) + " not found (looked in " + looked +
                             "); the default font comes with Debian's fonts-dejavu-core package");
}

// Limits the number of distinct atlases: whole pixels up to 24, then up to the next multiple of 4
// until 64, then of 16 until 160. So 13.4 gives 13, 30 gives 32 and 70 gives 80.
int UiFont::QuantizeSize(float pixelSize) {
    // Written as a negation so that NaN also takes the fallback.
    if (!(pixelSize > 0) || !std::isfinite(pixelSize)) return 8;
    int px = static_cast<int>(std::lround(pixelSize));
    px = std::clamp(px, 6, 160);
    if (px > 64) return (px + 15) / 16 * 16;
    if (px > 24) return (px + 3) / 4 * 4;
    return px;
}

// The returned reference lasts only until a later call evicts that atlas, so it should not be kept
// across calls.
const UiFont::Atlas& UiFont::AtlasFor(float pixelSize) {
    const int px = QuantizeSize(pixelSize);
    auto it = atlases_.find(px);
    if (it != atlases_.end()) return *it->second;
    auto a = std::make_unique<Atlas>();
    a->pixelSize = px;
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    stbtt_bakedchar baked[kCharCount];
    // Doubles the square until the whole range fits; stb returns a positive row count only then.
    // The bitmap is zeroed again for each try.
    for (int size = 256; size <= 4096; size *= 2) {
        a->width = a->height = size;
        a->alpha.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
        const int rows = stbtt_BakeFontBitmap(data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0), static_cast<float>(px),
                                              a->alpha.data(), size, size, kFirstChar, kCharCount, baked);
        if (rows > 0) break;
    }
    for (int i = 0; i < kCharCount; ++i) {
        const auto& b = baked[i];
        a->glyphs[i] = {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1), static_cast<float>(b.y1),
                        b.xoff, b.yoff, b.xadvance};
    }
    // The metrics come in font units and are scaled to atlas pixels. Descent is negative, so
    // ascent - descent is the full height, which equals the pixel size.
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(px));
    a->ascent = static_cast<float>(ascent) * scale;
    a->descent = static_cast<float>(descent) * scale;
    a->lineGap = static_cast<float>(gap) * scale;
    a->version = 1;
    // Few sizes are in use at once; an old one goes when many pile up.
    if (atlases_.size() >= 16) atlases_.erase(atlases_.begin());
    // The eviction above runs before this insertion, so it cannot remove the atlas being returned,
    // and at most 16 remain.
    return *atlases_.emplace(px, std::move(a)).first->second;
}

// Fills `out` with quads in the block's own units, y upwards, replacing what it held. Their
// texture coordinates refer to the returned atlas and no other.
const UiFont::Atlas& UiFont::Layout(const UiTextBlock& block, float unitsToPixels, std::vector<Quad>& out) {
    out.clear();
    const float k = unitsToPixels > 1e-6f ? unitsToPixels : 1.0f;
    // The atlas size is rounded, and dividing by it below restores the requested size: fontSize 14
    // at scale 1.9 is 26.6, uses the 28 px atlas and gets 14 / 28 = 0.5 units per atlas pixel.
    const Atlas& a = AtlasFor(block.fontSize * k);
    // Atlas pixels to block units.
    const float toUnits = block.fontSize / static_cast<float>(a.pixelSize);
    const float lineHeight = (a.ascent - a.descent + a.lineGap) * toUnits * block.lineSpacing;

    struct Glyph {
        int index;
        Color color;
    };
    // Lines of glyphs; -1 marks a forced break.
    std::vector<std::vector<Glyph>> lines(1);
    // Runs parallel to `lines`: whoever adds a line must add its width too.
    std::vector<float> widths(1, 0.0f);
    auto advance = [&](int g) { return a.glyphs[g].advance * toUnits; };
    const float maxWidth = block.wrap ? block.rect.z : 1e30f;
    for (const auto& run : block.runs) {
        for (std::uint32_t cp : Decode(run.text)) {
            // Opens a new line even when the current one is empty, so blank lines keep their
            // height.
            if (cp == '\n') {
                lines.emplace_back();
                widths.push_back(0);
                continue;
            }
            if (cp == '\r') continue;
            const int g = GlyphIndex(cp == '\t' ? ' ' : cp);
            auto& line = lines.back();
            line.push_back({g, run.color});
            widths.back() += advance(g);
            // A lone glyph stays even if it is wider than the rectangle, so a line never wraps to
            // nothing.
            if (widths.back() > maxWidth && line.size() > 1) {
                // Break at the last space; a word longer than the line breaks where it overflows.
                std::size_t cut = line.size() - 1;
                // Stops before index 0, as a cut there would leave an empty line. With room for
                // four equal glyphs, "ab cd" overflows at 'd', is cut at index 2 and becomes "ab"
                // and "cd", the space dropped.
                for (std::size_t i = line.size() - 1; i > 0; --i)
                    if (line[i].index == ' ' - kFirstChar) {
                        cut = i;
                        break;
                    }
                std::vector<Glyph> rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                while (!rest.empty() && rest.front().index == ' ' - kFirstChar) rest.erase(rest.begin());
                float w = 0;
                for (auto& gl : line) w += advance(gl.index);
                widths.back() = w;
                float rw = 0;
                for (auto& gl : rest) rw += advance(gl.index);
                // Growing `lines` may move its elements, so `line` must not be used after this.
                lines.push_back(std::move(rest));
                widths.push_back(rw);
            }
        }
    }
    // Alignment 5 gives column 2 and row 1: right, middle.
    const int column = block.alignment % 3;  // 0 left, 1 centre, 2 right
    const int row = block.alignment / 3;     // 0 upper, 1 middle, 2 lower
    const float total = lineHeight * static_cast<float>(lines.size());
    const float top = block.rect.y + block.rect.w;
    float y0 = top;  // top of the first line
    // A rectangle 100 high with 40 of text starts 30 below its top; taller text spills over
    // equally at both ends.
    if (row == 1) y0 = top - (block.rect.w - total) * 0.5f;
    if (row == 2) y0 = block.rect.y + total;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const float baseline = y0 - lineHeight * static_cast<float>(li) - a.ascent * toUnits * block.lineSpacing;
        float x = block.rect.x;
        if (column == 1) x += (block.rect.z - widths[li]) * 0.5f;
        if (column == 2) x += block.rect.z - widths[li];
        for (const auto& gl : lines[li]) {
            const auto& g = a.glyphs[gl.index];
            // Glyphs without ink, such as the space, give no quad but still advance x.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                Quad q;
                // stb measures yoff downwards from the baseline while y grows upwards here, hence
                // the subtraction: yoff -10 and height 10 at 0.5 units span baseline to baseline +
                // 5.
                q.min = {x + g.xoff * toUnits, baseline - (g.yoff + (g.y1 - g.y0)) * toUnits};
                q.max = {x + (g.xoff + (g.x1 - g.x0)) * toUnits, baseline - g.yoff * toUnits};
                // Atlas row 0 is at the top, so the quad's lower edge takes y1 and its upper edge
                // y0; swapping them would turn the glyphs upside down.
                q.uvMin = {g.x0 / static_cast<float>(a.width), g.y1 / static_cast<float>(a.height)};
                q.uvMax = {g.x1 / static_cast<float>(a.width), g.y0 / static_cast<float>(a.height)};
                q.color = gl.color;
                out.push_back(q);
            }
            x += g.advance * toUnits;
        }
    }
    return a;
}

}  // namespace engine
