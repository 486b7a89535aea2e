// Feeds arbitrary bytes to the catalogue reader as a downloaded catalogue of promoted apps (built
// twice: promo_catalogue with the picture catalogues' seeds, video_catalogue with the video
// catalogue's). Whatever the body, the reader gives no catalogue or a catalogue whose every entry
// keeps the rules: a package id that is safe in a file name, and a media address that is http or
// https, or lies in the catalogue's own folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "promo/CrossPromoDescriptor.h"

#ifndef CATALOGUE_BASE_URL
#error "CATALOGUE_BASE_URL names where the fuzzed catalogue was fetched from"
#endif

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool HttpAddress(std::string_view url)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            same = same && (url[i] | 0x20) == scheme[i];
        if (same) return url[scheme.size()] != '/';
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string base = CATALOGUE_BASE_URL;
    const std::string folder = base.substr(0, base.rfind('/') + 1);
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    // Parse must not throw: a body that is no catalogue is a null result.
    const auto catalogue = CrossPromoDescriptor::Parse(body, base, &warnings);
    if (!catalogue) return 0;
    if (catalogue->AppsCount != static_cast<int>(catalogue->Items.size())) __builtin_trap();
    for (const AppItem& item : catalogue->Items) {
        if (!CrossPromoDescriptor::IsPackageId(item.Id)) __builtin_trap();
        if (item.Id.find('/') != std::string::npos || item.Id.find("..") != std::string::npos) __builtin_trap();
        const std::string_view url = item.IconUrl;
        if (HttpAddress(url)) continue;
        // A relative entry is joined to the catalogue's folder and may not climb out of it.
        if (!StartsWith(url, folder)) __builtin_trap();
        const std::string_view rest = url.substr(folder.size());
        if (rest.empty() || rest.front() == '/' || rest.find("..") != std::string_view::npos) __builtin_trap();
        if (rest.find_first_of("?#%\\ ") != std::string_view::npos) __builtin_trap();
    }
    return 0;
}
