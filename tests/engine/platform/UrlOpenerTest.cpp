/*
 * Pins which URLs IsOpenable accepts and what WebPageOf makes of them: web URLs with a host pass,
 * as do store details links with a well-formed id, which become https pages.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOpener, AcceptsOnlyPlainWebUrls) {
    const std::pair<std::string, bool> cases[] = {
        {"https://example.com", true},
        {"http://example.com/privacy?lang=en#top", true},
        {"HTTPS://Example.com/", true},
        {"https://user@example.com:8443/a", true},
        {"https://[2001:db8::1]/", true},
        {"https://example.com/a;b&c=$(x)'`y`", true},  // harmless without a shell
        {"https://example.com/caf\xc3\xa9", true},
        {"", false},
        {"example.com", false},
        {"market://details?id=com.example", true},
        {"market://details?id=com.example_2.game", true},
        {"market://details?id=", false},
        {"market://details?id=com/../x", false},
        {"market://details?id=com..example", false},
        {"market://details?id=com.example&x=1", false},
        {"market://search?q=x", false},
        {"MARKET://details?id=com.example", false},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://user@/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nX-Header: 1", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\xc2\x85", false},
        {"https://example.com\\@evil.example/", false},
        {"--help https://example.com", false},
        {"https://example.com/" + std::string(engine::UrlOpener::kMaxLength, 'a'), false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(engine::UrlOpener::IsOpenable(url), expected) << url;
    }
}

TEST(UrlOpener, StoreLinksOpenAsTheirWebPage) {
    EXPECT_EQ(engine::UrlOpener::WebPageOf("market://details?id=com.example"),
              "https://play.google.com/store/apps/details?id=com.example");
    EXPECT_EQ(engine::UrlOpener::WebPageOf("https://example.com/a?b=1"), "https://example.com/a?b=1");
    // "a/b" is no valid id, so the link comes back unchanged.
    EXPECT_EQ(engine::UrlOpener::WebPageOf("market://details?id=a/b"), "market://details?id=a/b");
}

} // namespace
