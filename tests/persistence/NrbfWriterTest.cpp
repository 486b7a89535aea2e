/*
 * Pins the bytes NrbfWriter emits for null runs, string prefixes and ill-formed text. A fresh
 * writer per case keeps earlier output out of the comparison.
 */
#include "persistence/codec/NrbfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

TEST(NrbfWriter, WritesEachLengthOfNullRunAsItsOwnRecordKind)
{
    struct Case {
        std::int32_t count;
        Bytes bytes;
    };
    // The count goes out low byte first: 70000 is 0x00011170, hence 70 11 01 00. 255 is the last
    // count that fits the one-byte form.
    const Case cases[] = {
        {0, {}},
        {1, {0x0A}},
        {2, {0x0D, 0x02}},
        {255, {0x0D, 0xFF}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
        {70000, {0x0E, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        NrbfWriter writer;
        writer.Nulls(c.count);
        EXPECT_EQ(writer.Bytes(), c.bytes) << c.count << " nulls";
    }
}

TEST(NrbfWriter, PrefixesStringsWithASevenBitLength)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // 200 is 0xC8: its low seven bits, 0x48, with the continuation bit give C8, and the remaining
    // 1 follows.
    const Case cases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {200, {0xC8, 0x01}}, {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        NrbfWriter writer;
        writer.LengthPrefixed(std::string(c.length, 'x'));
        const Bytes& bytes = writer.Bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
    }
}

TEST(NrbfWriter, WritesIllFormedTextAsReplacementCharacters)
{
    NrbfWriter writer;
    // The length is 4, not 2, because it counts the repaired bytes.
    writer.String(3, "a\xFF");
    EXPECT_EQ(writer.Bytes(), (Bytes{0x06, 0x03, 0x00, 0x00, 0x00, 0x04, 'a', 0xEF, 0xBF, 0xBD}));
}
