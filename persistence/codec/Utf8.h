// Checks and repairs UTF-8, the text encoding of every string in the save file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Utf8 {
public:
    // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsValid(std::string_view text);

    // The text with each ill-formed sequence replaced by U+FFFD, one per maximal ill-formed
    // subpart, which is what the managed runtime's encoder does with unpaired surrogates.
    static std::string Repaired(std::string_view text);

    // Length of the well-formed sequence that starts at `pos`, or 0 if none starts there;
    // stores the code point.
    static std::size_t Sequence(std::string_view text, std::size_t pos, std::uint32_t& codePoint);
};
