// Looks up once per run whether the device's public address lies in one country, and keeps the
// answer in the preference "IsRussia". Both lookup services' addresses are settings.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

class GetRegion : public engine::Behaviour {
public:
    struct IpApiData {
        std::string country_name;
        // Null members and other members are ignored; throws std::runtime_error for text that is
        // no JSON object.
        static IpApiData CreateFromJSON(const std::string& jsonString);
    };

    void Start() override;
    engine::Sequence SetCountry();

    // Only decimal digits and "." (IPv4), or hexadecimal digits and ":" (IPv6); never empty.
    static bool IsIpLiteral(std::string_view text);
};
