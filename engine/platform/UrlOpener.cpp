/*
 * Decides which URLs may be opened and turns store links into web pages. IsOpenable tries the
 * store link form first, then the http and https rules in order: length is already checked, then
 * scheme, bytes and host. WebPageOf relies on the same IsMarketLink test, so both agree on what a
 * store link is.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

namespace engine {

UrlOpener::~UrlOpener() = default;

namespace {

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view kMarketPrefix = "market://details?id=";

bool IsMarketLink(std::string_view url) {
    if (!url.starts_with(kMarketPrefix)) {
        return false;
    }
    std::string_view id = url.substr(kMarketPrefix.size());
    if (id.empty() || id.size() > 255 || id.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string UrlOpener::WebPageOf(const std::string& url) {
    if (!IsMarketLink(url)) {
        return url;
    }
    // The ID holds only letters, digits, "." and "_" here, so it needs no escaping in the query.
    return "https://play.google.com/store/apps/details?id=" + url.substr(kMarketPrefix.size());
}

bool UrlOpener::IsOpenable(std::string_view url) {
    if (url.size() > kMaxLength) {
        return false;
    }
    if (IsMarketLink(url)) {
        return true;
    }
    std::size_t schemeLength = 0;
    if (StartsWithIgnoringCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithIgnoringCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    for (std::size_t i = 0; i < url.size(); ++i) {
        auto byte = static_cast<unsigned char>(url[i]);
        if (byte <= 0x20 || byte == 0x7F || byte == '\\') {
            return false;
        }
        // U+0080..U+009F, the C1 controls, in UTF-8.
        if (byte == 0xC2 && i + 1 < url.size() && (static_cast<unsigned char>(url[i + 1]) & 0xE0) == 0x80) {
            // The mask keeps the top three bits: C2 85 gives 0x80 and is refused, C2 A0 gives 0xA0
            // and passes.
            return false;
        }
    }
    // The authority runs up to the first '/', '?' or '#'; without a host there is nothing to open.
    std::string_view rest = url.substr(schemeLength);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The host starts after the last "@": "user@:80" leaves ":80", a port without a host, which is
    // refused.
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

} // namespace engine
