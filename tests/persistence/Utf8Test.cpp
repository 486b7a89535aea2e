/*
 * Checks UTF-8 validation and repair against small tables of byte sequences, comparing whole
 * strings so that the number of replacement characters counts too.
 */
#include "persistence/codec/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, TellsWellFormedFromIllFormed)
{
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    // The NUL case passes its length, since a string built from the bare literal would stop at the
    // NUL.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with a NUL", std::string("a\0b", 3), true},
        {"two-, three- and four-byte forms", "\u00e9\u20ac\U0001F511", true},
        {"highest code point", "\U0010FFFF", true},
        {"lone continuation byte", "\x80", false},
        {"overlong two-byte NUL", "\xC0\x80", false},
        {"overlong three-byte form", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated at the end", "ok\xE2\x82", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.what;
}

TEST(Utf8, RepairReplacesEachIllFormedSubpartOnce)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // E2 82 is a proper start cut short and becomes one U+FFFD. A0 may not follow ED, so ED A0 80
    // becomes three.
    const Case cases[] = {
        {"plain", "plain"},
        {"a\xE2\x82z", "a\uFFFDz"},
        {"\xF0\x9F\x98", "\uFFFD"},
        {"\xC0\x80", "\uFFFD\uFFFD"},
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"x\xFFy\u00e9", "x\uFFFDy\u00e9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Repaired(c.in), c.out);
        // Repaired text must itself pass validation.
        EXPECT_TRUE(Utf8::IsValid(Utf8::Repaired(c.in)));
    }
}
