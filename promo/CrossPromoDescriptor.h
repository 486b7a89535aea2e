// A parsed catalogue of promoted apps. The document comes from the network, so parsing also
// applies the catalogue rules: an entry whose package id or media address breaks them is dropped
// (with a warning), never the whole list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/AppItem.h"

struct CrossPromoDescriptor {
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";
    // Longest package id kept; store ids are far shorter and the id becomes part of a file name.
    static constexpr std::size_t kMaxIdLength = 150;

    int AppsCount = 0;
    std::vector<AppItem> Items;

    // Null when the text is no catalogue at all: not JSON, not an object, or an object without
    // the list (an error page, "{}", a cut-off body). An empty list is a catalogue with no apps.
    // `baseUrl` is where the document came from: media addresses without a scheme are taken
    // relative to its folder. Dropped entries are described in `warnings`.
    static std::optional<CrossPromoDescriptor> Parse(std::string_view json, const std::string& baseUrl,
                                                     std::vector<std::string>* warnings = nullptr);

    // Letters, digits, "." and "_" only, no "..", not empty, at most kMaxIdLength.
    static bool IsPackageId(std::string_view id);
    // The address a media entry is fetched from, or null when it may not be fetched: http and
    // https addresses as they are; a relative name (no scheme, no "..", "%", "?" or leading "/")
    // joined to the folder of `baseUrl`; anything else (file URLs among them) refused.
    static std::optional<std::string> MediaUrl(std::string_view url, const std::string& baseUrl);
};
