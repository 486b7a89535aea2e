/*
 * Pins how engine::QuoteInput turns raw bytes into one printable line: quoted, escaped and cut at
 * a byte limit, with the full size appended only when something was cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/QuoteInput.h"

namespace {

TEST(QuoteInput, ShowsShortInputWholeAndLongInputAsAMarkedPrefixOnOneLine) {
    struct Case {
        std::string input;
        std::size_t limit;
        std::string quoted;
    };
    const Case cases[] = {
        {"", 48, "''"},
        {"Door", 48, "'Door'"},
        {"abcdef", 6, "'abcdef'"},
        {"abcdefg", 6, "'abcdef...' (7 bytes)"},
        {"line\none\ttab\r", 48, "'line\\none\\ttab\\r'"},
        {std::string("nul\0bel\x07", 8) + "\x7f", 48, "'nul\\x00bel\\x07\\x7f'"},
        {"it's a \\", 48, "'it\\'s a \\\\'"},
        // "é" is two bytes: the cut backs up to the start of the character.
        {"ab\xC3\xA9" "cd", 3, "'ab...' (6 bytes)"},
        {"ab\xC3\xA9" "cd", 4, "'ab\xC3\xA9...' (6 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::QuoteInput(c.input, c.limit), c.quoted) << c.input;
    // No limit is passed, so this also fixes the default at 48 bytes. The size shown counts the
    // whole input, not the kept prefix.
    EXPECT_EQ(engine::QuoteInput(std::string(100'000'000, 'x')), "'" + std::string(48, 'x') + "...' (100000000 bytes)");
}

}  // namespace
