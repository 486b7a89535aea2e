/*
 * Feeds catalogue texts to the descriptor parser and checks which of them count as a catalogue,
 * which entries survive and what their picture addresses become. Parsing works on two levels: an
 * answer of the wrong shape yields no descriptor at all, while a bad entry inside a good answer is
 * dropped with a warning and its neighbours are kept. Relative picture names are resolved against
 * the address of the catalogue itself. The last test ties the slot kinds to their numbers and
 * names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "promo/CrossPromoDescriptor.h"
#include "promo/InHouse.h"

namespace {

// It has a directory and a query on purpose: a relative name must replace list.json within /promo/
// and must not inherit ?v=2.
const std::string kBase = "http://127.0.0.1:8080/promo/list.json?v=2";

// The iOS list, the version and the unknown Extra field are passed over without spoiling the
// result. two.png comes out under /promo/, and an id may contain digits and an underscore.
TEST(CrossPromoDescriptor, ReadsTheAndroidListInOrder) {
    auto d = CrossPromoDescriptor::Parse(R"({"Version": 3, "AppsList-iOS": [{"Id": "x"}], "AppsList-Android": [
        {"AppTitle": "One", "IconUrl": "https://cdn.example/1.png", "Id": "com.one", "Extra": 1},
        {"AppTitle": "Two", "IconUrl": "two.png", "Id": "com.two_2"}]})",
                                         kBase);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->AppsCount, 2);
    ASSERT_EQ(d->Items.size(), 2u);
    EXPECT_EQ(d->Items[0], (AppItem{"One", "https://cdn.example/1.png", "com.one"}));
    EXPECT_EQ(d->Items[1], (AppItem{"Two", "http://127.0.0.1:8080/promo/two.png", "com.two_2"}));
}

// A catalogue is a JSON object with an array under AppsList-Android. An empty array is valid and
// means no apps, which callers can tell apart from no catalogue.
TEST(CrossPromoDescriptor, AnswersThatAreNoCatalogue) {
    struct Case {
        const char* text;
        bool catalogue;
        int count;
    };
    // The cut-off text holds one complete entry, yet nothing is salvaged from it: broken JSON
    // gives no descriptor.
    const Case cases[] = {
        {R"({"AppsList-Android": []})", true, 0},
        {R"({})", false, 0},
        {R"({"AppsList-Android": {"Id": "a"}})", false, 0},
        {R"([{"Id": "a"}])", false, 0},
        {"<html><body>Service unavailable</body></html>", false, 0},
        {R"({"AppsList-Android": [{"AppTitle": "A", "IconUrl": "https://x/a.png", "Id": "a.b"})", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        auto d = CrossPromoDescriptor::Parse(c.text, kBase);
        EXPECT_EQ(d.has_value(), c.catalogue) << c.text;
        if (d) {
            EXPECT_EQ(d->AppsCount, c.count) << c.text;
        }
    }
}

// An id ends up in file names and in the store link, and the picture address is fetched, so both
// are held to strict forms: dotted names without separators or doubled dots, and http or https
// with a host, or a plain relative name.
TEST(CrossPromoDescriptor, DropsEntriesThatBreakTheRulesAndKeepsTheRest) {
    struct Case {
        const char* id;
        const char* url;
        bool kept;
    };
    // Schemes are compared without regard to case, and a parent directory is refused in its
    // percent-encoded form too.
    const Case cases[] = {
        {"com.example.game", "https://cdn.example/a.png", true},
        {"com.example_game2", "http://cdn.example/a.png", true},
        {"com/example", "https://cdn.example/a.png", false},
        {"com example", "https://cdn.example/a.png", false},
        {"..", "https://cdn.example/a.png", false},
        {"com..example", "https://cdn.example/a.png", false},
        {"com\\example", "https://cdn.example/a.png", false},
        {"", "https://cdn.example/a.png", false},
        {"com.example&x=1", "https://cdn.example/a.png", false},
        {"com.example", "file:///etc/passwd", false},
        {"com.example", "FILE:///home/user/.ssh/id_rsa", false},
        {"com.example", "ftp://cdn.example/a.png", false},
        {"com.example", "javascript:alert(1)", false},
        {"com.example", "../../secret.png", false},
        {"com.example", "/etc/passwd", false},
        {"com.example", "%2e%2e/secret.png", false},
        {"com.example", "https:///a.png", false},
        {"com.example", "https://cdn.example/a b.png", false},
        {"com.example", "", false},
    };
    for (const auto& c : cases) {
        // In nlohmann's brace syntax a list of pairs that start with a string becomes an object
        // and other lists become arrays, so this builds an array of two entries. The good one
        // comes last, to show that parsing goes on after a bad one.
        nlohmann::json doc = {{"AppsList-Android",
                               {{{"AppTitle", "Bad"}, {"IconUrl", c.url}, {"Id", c.id}},
                                {{"AppTitle", "Good"}, {"IconUrl", "https://cdn.example/g.png"}, {"Id", "com.good"}}}}};
        std::vector<std::string> warnings;
        auto d = CrossPromoDescriptor::Parse(doc.dump(), kBase, &warnings);
        ASSERT_TRUE(d) << c.id << " " << c.url;
        EXPECT_EQ(d->AppsCount, c.kept ? 2 : 1) << c.id << " " << c.url;
        EXPECT_EQ(d->Items.back().Id, "com.good");
        // Exactly one warning for the dropped entry and none when both are kept, so nothing
        // disappears silently.
        EXPECT_EQ(warnings.size(), c.kept ? 0u : 1u) << c.id << " " << c.url;
    }
}

// A catalogue that ships with the game is read through a file address, and a bare name beside it
// is allowed. A full file address inside an entry is refused even when it points to the very same
// picture.
TEST(CrossPromoDescriptor, ARelativeNameStaysBesideAFileCatalogue) {
    EXPECT_EQ(CrossPromoDescriptor::MediaUrl("Icon_a.png", "file:///game/content/config/promo/Icon.json"),
              "file:///game/content/config/promo/Icon_a.png");
    EXPECT_EQ(CrossPromoDescriptor::MediaUrl("file:///game/content/config/promo/Icon_a.png", "file:///game/content/config/promo/Icon.json"),
              std::nullopt);
}

// The list is in numeric order starting at 0, so Icon must be 2 and LevelAd 7. A kind inserted in
// the middle shifts the later values and fails here. Names must also convert back to the same
// kind.
TEST(InHouse, NamesAndValuesOfTheKinds) {
    const std::pair<InHouse, const char*> kinds[] = {
        {InHouse::TopBanner, "TopBanner"}, {InHouse::SmartBanner, "SmartBanner"}, {InHouse::Icon, "Icon"},
        {InHouse::Big, "Big"},             {InHouse::Native, "Native"},           {InHouse::InhouseAd, "InhouseAd"},
        {InHouse::AppOpen, "AppOpen"},     {InHouse::LevelAd, "LevelAd"},
    };
    int value = 0;
    for (auto [kind, name] : kinds) {
        EXPECT_EQ(static_cast<int>(kind), value++);
        EXPECT_STREQ(InHouseName(kind), name);
        EXPECT_EQ(InHouseFromName(name), kind);
    }
}

}  // namespace
