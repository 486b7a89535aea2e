// Quotes outside input (a name, a key, a command-line value) for a message: at most a short prefix,
// on one line, so that a huge or binary value never floods a log or standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes of input a message shows; longer input is cut (never inside a UTF-8 sequence) and marked.
inline constexpr std::size_t kQuotedInputBytes = 48;

// 'text' in single quotes; control characters and quotes written as escapes (\n, \t, \', \xHH). Input
// longer than `limit` bytes shows its first bytes, "...", and its length: 'aaaa...' (104857600 bytes).
inline std::string QuoteInput(std::string_view text, std::size_t limit = kQuotedInputBytes) {
    std::size_t shown = text.size();
    if (shown > limit) {
        shown = limit;
        // Back up to the start of a UTF-8 sequence so the prefix stays valid text.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    }
    std::string out = "'";
    out.reserve(shown + 32);
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) {
        out += "...' (" + std::to_string(text.size()) + " bytes)";
    } else {
        out += "'";
    }
    return out;
}

}  // namespace engine
