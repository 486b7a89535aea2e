// Feeds arbitrary bytes to the region lookup as the two answers it reads from the network: the
// address service's answer (which becomes part of the next request's address) and the country
// service's JSON answer. An address is only taken when it can change nothing but the address
// itself; a country answer is a country name (possibly empty) or the one refusal the lookup
// catches, never another exception.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "promo/GetRegion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (GetRegion::IsIpLiteral(text)) {
        if (text.empty() || text.size() > 45) __builtin_trap();
        for (char c : text)
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':')) __builtin_trap();
    }

    try {
        const auto answer = GetRegion::IpApiData::CreateFromJSON(text);
        if (answer.country_name.size() > size) __builtin_trap();
    } catch (const std::runtime_error&) {
        // The lookup logs "Failed to get country data" for these and keeps the earlier value.
    }
    return 0;
}
