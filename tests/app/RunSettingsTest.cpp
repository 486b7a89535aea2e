/*
 * Puts settings text into a temporary file, reads it back through RunSettings::FromFile, and
 * checks either the fields that come out or the runtime_error that is thrown. Every test writes
 * through one helper that reuses a single path per process, so each text has to be parsed before
 * the next one is written. Refusals are compared by message where the wording matters: the file's
 * path first, then the setting's dotted name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/RunSettings.h"

namespace {

// The process id keeps test processes running at once off each other's file. The stream is a
// temporary, so it is flushed and closed at the end of its statement, before the caller opens the
// path.
std::filesystem::path Write(const std::string& text) {
    auto p = std::filesystem::temp_directory_path() / ("tallowby-settings-" + std::to_string(::getpid()) + ".json");
    std::ofstream(p, std::ios::trunc) << text;
    return p;
}

TEST(RunSettings, ReadsWebSettingsAndRefusesUnknownOrBadValues) {
    auto s = RunSettings::FromFile(Write(R"({"web": {"connectTimeoutSeconds": 2, "timeoutSeconds": 5, "maxBodyBytes": 1024}, "logEcho": false})"));
    EXPECT_DOUBLE_EQ(s.web.connectTimeoutSeconds, 2);
    EXPECT_DOUBLE_EQ(s.web.timeoutSeconds, 5);
    EXPECT_EQ(s.web.maxBodyBytes, 1024u);
    EXPECT_FALSE(s.logEcho);
    // An empty object is a valid file: a setting it leaves out keeps the default of WebSettings.
    EXPECT_DOUBLE_EQ(RunSettings::FromFile(Write("{}")).web.timeoutSeconds, engine::WebSettings{}.timeoutSeconds);
    for (const char* bad : {R"({"web": {"timeout": 1}})", R"({"web": {"timeoutSeconds": -1}})", R"({"web": {"maxBodyBytes": 0}})",
                            R"({"logEcho": 1})", R"({"colour": true})", "[]", "nope"}) {
        EXPECT_THROW(RunSettings::FromFile(Write(bad)), std::runtime_error) << bad;
    }
    EXPECT_THROW(RunSettings::FromFile("/nonexistent/settings.json"), std::runtime_error);
}

// A settings file with a huge key: the refusal names it by its first bytes.
TEST(RunSettings, UnknownKeyIsQuotedByAShortPrefix) {
    // 1 << 20 is 1,048,576 bytes, so a message that quoted the whole key would far exceed the
    // bound checked below.
    const std::string huge(1 << 20, 'w');
    for (const std::string& text : {R"({")" + huge + R"(": 1})", R"({"web": {")" + huge + R"(": 1}})"}) {
        const auto file = Write(text);
        try {
            RunSettings::FromFile(file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The message also names the file, so the path's length is added to the 200 bytes
            // allowed.
            EXPECT_LT(what.size(), 200u + file.string().size()) << what.substr(0, 300);
            EXPECT_NE(what.find("wwww... ("), std::string::npos) << what.substr(0, 300);
            EXPECT_NE(what.find(" bytes): unknown setting"), std::string::npos) << what.substr(0, 300);
        }
    }
}

}  // namespace

namespace {

// Values that reach a web request: no time limit at all, or a header smuggled in through CR/LF.
TEST(RunSettings, RefusesANoTimeLimitAndControlCharactersInRequestSettings) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"web": {"timeoutSeconds": 0}})", "web.timeoutSeconds: expected seconds above 0, up to 3600"},
        {R"({"web": {"userAgent": "Tallowby\r\nX-Injected: 1"}})", "web.userAgent: control characters (CR, LF, tab, ...) are not allowed"},
        {R"({"web": {"userAgent": "Tallowby\u0000"}})", "web.userAgent: control characters (CR, LF, tab, ...) are not allowed"},
        {R"({"ads": {"configUrl": "http://127.0.0.1/a\nb"}})", "ads.configUrl: control characters (CR, LF, tab, ...) are not allowed"},
    };
    for (const Case& c : cases) {
        const auto file = Write(c.text);
        try {
            RunSettings::FromFile(file);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
        }
    }
    // The limit is exclusive at 0, not a minimum of one second, so 0.5 passes.
    EXPECT_DOUBLE_EQ(RunSettings::FromFile(Write(R"({"web": {"timeoutSeconds": 0.5}})")).web.timeoutSeconds, 0.5);
    EXPECT_EQ(RunSettings::FromFile(Write(R"x({"web": {"userAgent": "Tallowby/1.0 (test)"}})x")).web.userAgent, "Tallowby/1.0 (test)");
}

// A number JSON cannot hold as a double is a broken file like any other: it names the file.
TEST(RunSettings, NumberOutOfRangeNamesTheFile) {
    const auto file = Write(R"({"web": {"timeoutSeconds": 1e999}})");
    try {
        RunSettings::FromFile(file);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 is a prefix test; the text after the prefix is left open.
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": not valid JSON", 0), 0u) << e.what();
    }
}

}  // namespace
