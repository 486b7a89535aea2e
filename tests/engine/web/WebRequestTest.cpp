/*
 * Checks that ToString gives each WebResult value in a table the text of its own enumerator.
 */
#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(WebRequest, ResultsHaveReadableNames) {
    const std::pair<engine::WebResult, std::string> cases[] = {
        {engine::WebResult::InProgress, "InProgress"},
        {engine::WebResult::Success, "Success"},
        {engine::WebResult::ConnectionError, "ConnectionError"},
        {engine::WebResult::ProtocolError, "ProtocolError"},
        {engine::WebResult::DataProcessingError, "DataProcessingError"},
    };
    // A mismatch is recorded without leaving the loop, so the remaining rows are still compared.
    for (const auto& [result, name] : cases) {
        EXPECT_EQ(engine::ToString(result), name);
    }
}

} // namespace
