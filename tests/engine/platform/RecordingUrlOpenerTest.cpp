/*
 * Checks that the recording opener files each URL under opened or refused, in call order, until
 * Clear empties both lists.
 */
#include "engine/platform/RecordingUrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingUrlOpener, RecordsOpenedAndRefusedUrlsInOrder) {
    engine::RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://example.com/store"));
    // A refused URL returns false but is still recorded.
    EXPECT_FALSE(opener.Open("market://search?q=x"));
    EXPECT_TRUE(opener.Open("http://example.com/privacy"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.com/store", "http://example.com/privacy"}));
    EXPECT_EQ(opener.refused(), (std::vector<std::string>{"market://search?q=x"}));
    opener.Clear();
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(opener.refused().empty());
}

} // namespace
