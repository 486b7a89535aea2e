// Quotes outside input (a name, a key, a command-line value) for a message: at most a short prefix,
// on one line, so that a huge or binary value never floods a log or standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes of input a message shows; longer input is cut (never inside a UTF-8 sequence) and marked.
inline constexpr std::size_t kQuotedInputBytes = 48;

// Input as a message shows it: control characters written as escapes (\n, \t, \xHH); input longer
// than `limit` bytes as its first bytes, "...", and its length. Quoted: 'aaaa...' (104857600 bytes),
// with quotes and backslashes escaped too; unquoted (for a path that holds a name from the user):
// /content/scenes/aaaa... (104857600 bytes).
inline std::string ShowInput(std::string_view text, std::size_t limit, bool quoted) {
    std::size_t shown = text.size();
    if (shown > limit) {
        shown = limit;
        // Back up to the start of a UTF-8 sequence so the prefix stays valid text.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    }
    std::string out = quoted ? "'" : "";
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
        } else if (quoted && (c == '\'' || c == '\\')) {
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
    const char* close = quoted ? "'" : "";
    if (shown < text.size()) {
        out += std::string("...") + close + " (" + std::to_string(text.size()) + " bytes)";
    } else {
        out += close;
    }
    return out;
}

// 'text' in single quotes, as ShowInput shows it: the form every message quoting outside input uses.
inline std::string QuoteInput(std::string_view text, std::size_t limit = kQuotedInputBytes) {
    return ShowInput(text, limit, true);
}

}  // namespace engine
