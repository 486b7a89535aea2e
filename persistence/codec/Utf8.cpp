/*
 * Walks UTF-8 one sequence at a time with a single decoder, Sequence, whose returned length moves
 * the caller forward and, when 0, marks ill-formed bytes. IsValid stops at the first 0. Repaired
 * uses the same test twice: to copy good sequences and, on padded copies, to measure how much of a
 * bad one a single replacement covers.
 */
#include "persistence/codec/Utf8.h"

// pos must lie below text.size(), as the lead byte is read before any bounds check. A 0 return may
// leave codePoint partly built.
std::size_t Utf8::Sequence(std::string_view text, std::size_t pos, std::uint32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Only the second byte can have a narrowed range. For E2 82 AC the value grows from 0x2 to
    // 0x82 to 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= left) return 0;
        const std::uint8_t next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

bool Utf8::IsValid(std::string_view text)
{
    std::uint32_t codePoint = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Sequence(text, pos, codePoint);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string Utf8::Repaired(std::string_view text)
{
    if (IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::uint32_t codePoint = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Sequence(text, pos, codePoint);
        if (length > 0) {
            out.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        out.append("\xEF\xBF\xBD");
        // Skip the longest prefix of a well-formed sequence that starts here (at least one byte),
        // so a truncated sequence costs one replacement and the next lead byte starts afresh.
        std::size_t skip = 1;
        // Padding with 0x80 asks whether the real bytes could begin a sequence. For E2 82 41 the
        // two-byte probe passes and the three-byte one fails, so skip is 2 and 41 survives as
        // text. Starting at 2 means the second byte is a real one, not padding.
        for (std::size_t probe = 2; probe <= 4 && pos + probe <= text.size(); ++probe) {
            std::string candidate(text.substr(pos, probe));
            candidate.append(4 - probe, '\x80');
            std::uint32_t ignored = 0;
            if (Sequence(candidate, 0, ignored) == 0) break;
            skip = probe;
        }
        pos += skip;
    }
    return out;
}
