/*
 * Turns downloaded catalogue text into a list of app items and leaves out the entries that break a
 * rule. Parse walks the array, reads the fields with Member, checks the id first and then has
 * MediaUrl turn the address into one that can be fetched. MediaUrl applies the small helpers in a
 * fixed order: forbidden characters, http prefix, other schemes, and last the relative name.
 * Nothing is shared between calls.
 */
#include "promo/CrossPromoDescriptor.h"

#include <nlohmann/json.hpp>

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A colon further along a path does not count as a scheme: in "clips/a:b.mp4" the slash before the
// colon fails the test.
bool HasScheme(std::string_view url) {
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
    }
    return true;
}

bool CleanText(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    for (char ch : url) {
        // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and
        // fall under the 0x20 test, refusing UTF-8 names.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == '\\') return false;
    }
    return true;
}

// A missing key and a value of another type both give an empty string. Parse then drops an entry
// without an id or an address, but keeps one without a title.
std::string Member(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool CrossPromoDescriptor::IsPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    if (id.find("..") != std::string_view::npos) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> CrossPromoDescriptor::MediaUrl(std::string_view url, const std::string& baseUrl) {
    if (!CleanText(url)) return std::nullopt;
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        // The prefix has matched, so "//" is sure to be found. What follows must begin with a
        // host; three slashes in a row leave "/" in front and are refused.
        const auto rest = url.substr(url.find("//") + 2);
        if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return std::nullopt;
        return std::string(url);
    }
    if (HasScheme(url)) return std::nullopt;  // file:, data:, javascript:, ...
    if (url.front() == '/' || url.find("..") != std::string_view::npos) return std::nullopt;
    if (url.find_first_of("?#%") != std::string_view::npos) return std::nullopt;
    // The query goes before the last slash is looked up, since it may hold slashes itself:
    // "a/list.json?p=x/y" must give the folder "a/", not "a/list.json?p=x/".
    const auto query = baseUrl.find_first_of("?#");
    const std::string base = baseUrl.substr(0, query);
    const auto slash = base.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return base.substr(0, slash + 1) + std::string(url);
}

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(std::string_view json, const std::string& baseUrl,
                                                                std::vector<std::string>* warnings) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into null.
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const std::string key = std::string(KEY_APPLIST) + KEY_ANDROID;
    auto list = doc.find(key);
    if (list == doc.end() || !list->is_array()) return std::nullopt;
    CrossPromoDescriptor d;
    int position = 0;
    for (const auto& node : *list) {
        // Counts dropped entries too, so a warning names the place in the array and not in Items.
        const int at = position++;
        auto warn = [&](const std::string& why) {
            if (warnings) warnings->push_back("catalogue entry " + std::to_string(at) + " dropped: " + why);
        };
        if (!node.is_object()) {
            warn("not an object");
            continue;
        }
        AppItem item{Member(node, "AppTitle"), Member(node, "IconUrl"), Member(node, "Id")};
        if (!IsPackageId(item.Id)) {
            warn("package id is not letters, digits, '.' and '_'");
            continue;
        }
        auto media = MediaUrl(item.IconUrl, baseUrl);
        if (!media) {
            warn("media address is not http or https");
            continue;
        }
        item.IconUrl = *media;
        d.Items.push_back(std::move(item));
    }
    d.AppsCount = static_cast<int>(d.Items.size());
    return d;
}
