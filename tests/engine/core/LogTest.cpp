/*
 * Checks how the log bounds what it holds: by number of lines, by total message bytes and by an
 * explicit clear. The tests write past each limit, then compare the lines still held with the
 * counts of lines dropped and written. A new Log in each test keeps the counts from carrying over.
 */
#include "engine/core/Log.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using engine::Log;
using engine::LogEntry;
using engine::LogLevel;

TEST(Log, KeepsTheNewestLinesWithinItsLineCapAndCountsTheRest) {
    Log log;
    std::uint64_t heard = 0;
    log.SetListener([&](const LogEntry&) { ++heard; });
    const std::size_t extra = 2500;
    for (std::size_t i = 0; i < Log::kMaxEntries + extra; ++i) log.Write(LogLevel::Info, "line " + std::to_string(i));

    EXPECT_EQ(log.Entries().size(), Log::kMaxEntries);
    EXPECT_EQ(log.Dropped(), extra);
    EXPECT_EQ(log.Written(), Log::kMaxEntries + extra);
    EXPECT_EQ(heard, Log::kMaxEntries + extra);  // the listener hears every line, dropped or not
    EXPECT_EQ(log.Entries().front().message, "line " + std::to_string(extra));
    EXPECT_EQ(log.Entries().back().message, "line " + std::to_string(Log::kMaxEntries + extra - 1));
    EXPECT_FALSE(log.Contains("line 0"));
    EXPECT_TRUE(log.Contains("line " + std::to_string(extra)));
}

TEST(Log, KeepsItsTextWithinTheByteCapButNeverDropsTheNewestLine) {
    Log log;
    // The digit put before this 1 MiB filler tells the lines apart, so '9' at the front of the
    // last entry proves the newest survived.
    const std::string mib(1u << 20, 'x');
    for (int i = 0; i < 10; ++i) log.Write(LogLevel::Warning, std::to_string(i) + mib);
    std::size_t bytes = 0;
    for (const LogEntry& e : log.Entries()) bytes += e.message.size();
    EXPECT_LE(bytes, Log::kMaxBytes);
    EXPECT_EQ(log.Entries().size() + log.Dropped(), 10u);
    EXPECT_EQ(log.Entries().back().message.front(), '9');

    const std::string huge(Log::kMaxBytes + 1, 'y');
    log.Write(LogLevel::Error, huge);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries().back().message.size(), huge.size());
    EXPECT_EQ(log.Entries().back().level, LogLevel::Error);

    // The oversized line is no longer the newest, so the byte cap now evicts it even for a short
    // message.
    log.Write(LogLevel::Info, "after");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries().back().message, "after");
    // 10 + 1 + 1 lines written, one still held, hence 11 dropped.
    EXPECT_EQ(log.Written(), 12u);
    EXPECT_EQ(log.Dropped(), 11u);
}

TEST(Log, ClearEmptiesTheLinesButNotTheCountOfLinesWritten) {
    Log log;
    log.Write(LogLevel::Info, "a");
    log.Write(LogLevel::Info, "b");
    log.Clear();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(log.Written(), 2u);
    // Cleared lines do not count as dropped, so held plus dropped no longer adds up to written
    // after a clear.
    EXPECT_EQ(log.Dropped(), 0u);
    log.Write(LogLevel::Info, "c");
    EXPECT_EQ(log.Written(), 3u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "c");
}

}  // namespace
