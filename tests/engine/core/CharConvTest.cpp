// The portable decimal reader (what builds without floating-point from_chars use) keeps
// std::from_chars's contract: the same value, the same end, the same error, case by case.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

TEST(CharConv, PortableReaderMatchesTheStandardOne) {
    // The texts probe the edges of the grammar: "1e" reads as 1 with the end left before the e,
    // "0x10" reads as 0 with the end at the x, and " 1" and "+1" fail because from_chars skips no
    // blanks and takes no plus sign.
    const char* cases[] = {"0",    "1.5",   "-2.25", ".5",    "5.",     "1e3",   "1E-3", "1e",   "3.4e38", "1e39",
                           "1e-50", "-0",   "inf",   "-INF",  "nan",    "1.5abc", "12 ",  " 1",   "+1",     "-",
                           "",     "abc",   "0x10",  "-0x1p3", "1e+2",  "7e-45",  "00012", "1..2", "--1",   "e5"};
    for (const std::string text : cases) {
        SCOPED_TRACE("'" + text + "'");
        // No case spells -123, so an output that still holds it shows that the reader wrote
        // nothing.
        float expected = -123.0f, actual = -123.0f;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        const auto e = std::from_chars(first, last, expected, std::chars_format::general);
        const auto a = detail::FromCharsPortable(first, last, actual);
        EXPECT_EQ(a.ec, e.ec);
        EXPECT_EQ(a.ptr - first, e.ptr - first);
        if (e.ec == std::errc()) {
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual));
            } else {
                EXPECT_EQ(actual, expected);
                // -0 equals 0 under ==, so only the sign bit shows that "-0" kept its sign.
                EXPECT_EQ(std::signbit(actual), std::signbit(expected));
            }
        } else {
            EXPECT_EQ(actual, -123.0f) << "a failed read must leave the value alone";
        }
    }
}

}  // namespace
}  // namespace engine
