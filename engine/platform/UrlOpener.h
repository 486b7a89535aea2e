// Opens a web page outside the game (store page, privacy policy, a promoted game's site).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener();

    // False when the URL is refused (see IsOpenable) or could not be handed on.
    virtual bool Open(const std::string& url) = 0;

    // Only http and https URLs with a host, no control characters, spaces or backslashes, at most
    // kMaxLength bytes, and store links of the exact form market://details?id=PACKAGE (letters,
    // digits, "." and "_"). Anything else could make the receiving program do more than show a page.
    static bool IsOpenable(std::string_view url);
    // The web page of a market://details?id=PACKAGE link (on a machine without a store app);
    // other URLs come back as they are.
    static std::string WebPageOf(const std::string& url);

    static constexpr std::size_t kMaxLength = 8192;

protected:
    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = default;
    UrlOpener& operator=(const UrlOpener&) = default;
};

} // namespace engine
