/*
 * Reads the configuration file into a RunSettings, starting from the defaults and replacing only
 * the values the file names. FromFile checks the "web" values and the log switch itself and hands
 * the other sections to their own readers. The first bad value ends the read with an exception, so
 * a caller never gets half-read settings.
 */
#include "app/RunSettings.h"

#include "engine/io/JsonFile.h"
#include "engine/io/QuoteInput.h"

namespace {
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& key, const std::string& msg) {
    // The key path comes from the file: a huge key is cut so the message stays short.
    throw std::runtime_error(file.string() + ": " + engine::ShowInput(key, engine::kQuotedInputBytes, false) + ": " + msg);
}

// Both ends of the range are allowed. The type is tested first, because get<double> throws an
// error without file or key on a value that is not a number.
double Seconds(const nlohmann::json& v, const std::filesystem::path& file, const std::string& key) {
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600) Fail(file, key, "expected seconds from 0 to 3600");
    return v.get<double>();
}

// A text that goes into a request as it stands: a CR or LF in it would start a header of its own.
bool HasControlCharacter(const std::string& text) {
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, compare as large values and
    // pass. As signed characters they would be negative and count as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}
}  // namespace

// An empty object is valid and gives all defaults. Unknown keys are refused rather than skipped,
// so a misspelt "timeoutSecond" is reported instead of silently leaving the default in force.
RunSettings RunSettings::FromFile(const std::filesystem::path& file) {
    const nlohmann::json doc = engine::JsonFile::Read(file);
    if (!doc.is_object()) Fail(file, "(top)", "expected an object");
    RunSettings s;
    for (auto& [key, value] : doc.items()) {
        if (key == "web") {
            if (!value.is_object()) Fail(file, "web", "expected an object");
            for (auto& [k, v] : value.items()) {
                const std::string path = "web." + k;
                if (k == "connectTimeoutSeconds") {
                    s.web.connectTimeoutSeconds = Seconds(v, file, path);
                } else if (k == "timeoutSeconds") {
                    // 0 would mean no time limit at all to the transfer library.
                    if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > 3600) Fail(file, path, "expected seconds above 0, up to 3600");
                    s.web.timeoutSeconds = v.get<double>();
                } else if (k == "maxBodyBytes") {
                    // The JSON library keeps only whole, non-negative literals as unsigned, so
                    // 1000000 passes while -1, 2.5 and 1e6 are refused.
                    if (!v.is_number_unsigned() || v.get<unsigned long long>() == 0) Fail(file, path, "expected a positive whole number");
                    s.web.maxBodyBytes = static_cast<std::size_t>(v.get<unsigned long long>());
                } else if (k == "userAgent") {
                    if (!v.is_string()) Fail(file, path, "expected a string");
                    if (HasControlCharacter(v.get<std::string>())) Fail(file, path, "control characters (CR, LF, tab, ...) are not allowed");
                    s.web.userAgent = v.get<std::string>();
                } else {
                    Fail(file, path, "unknown setting");
                }
            }
        } else if (key == "ads" || key == "popups") {
            // Their readers name the key path; the file is added here.
            try {
                if (key == "ads")
                    s.ads = engine::sdk::AdSettings::FromJson(value, key);
                else
                    s.popups = engine::popup::PopupSettings::FromJson(value, key);
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(file.string() + ": " + e.what());
            }
            // Checked after the reader has returned, since only then is the optional address
            // known; a file that does not set it skips the test unless the default has one.
            if (key == "ads" && s.ads.configUrl && HasControlCharacter(*s.ads.configUrl))
                Fail(file, "ads.configUrl", "control characters (CR, LF, tab, ...) are not allowed");
        } else if (key == "inHouse") {
            try {
                s.inHouse = InHouseSettings::FromJson(value, key);
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(file.string() + ": " + e.what());
            }
        } else if (key == "logEcho") {
            // Only true and false pass; 1 or "true" in quotes is refused.
            if (!value.is_boolean()) Fail(file, key, "expected true or false");
            s.logEcho = value.get<bool>();
        } else {
            Fail(file, key, "unknown setting");
        }
    }
    return s;
}
