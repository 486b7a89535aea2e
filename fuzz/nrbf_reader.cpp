// Feeds arbitrary bytes to the save-file decoder. Every input must end in a record, in "nothing" or
// in NrbfError; a decoded record must encode to a stream that decodes and encodes to itself again.
// The direct path for the written layout must agree with the general reader: it may leave a stream
// to it, but never take one the general reader refuses, nor return another record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "persistence/codec/GameDataCodec.h"
#include "persistence/codec/GameDataFastDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::shared_ptr<GameData> fast = GameDataFastDecoder::TryDecode(bytes);
    std::shared_ptr<GameData> decoded;
    try {
        decoded = DecodeGameDataGeneral(bytes);
    } catch (const NrbfError&) {
        if (fast) __builtin_trap();
        return 0;
    }
    if (fast && (!decoded || EncodeGameData(*fast) != EncodeGameData(*decoded))) __builtin_trap();
    if (!decoded) return 0;
    const auto encoded = EncodeGameData(*decoded);
    const auto again = DecodeGameData(encoded);
    if (!again || EncodeGameData(*again) != encoded) __builtin_trap();
    // What the game writes always takes the direct path.
    if (!GameDataFastDecoder::TryDecode(encoded)) __builtin_trap();
    return 0;
}
