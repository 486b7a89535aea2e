// Feeds arbitrary bytes to the save-file decoder. Every input must end in a record, in "nothing" or
// in NrbfError; a decoded record must encode to a stream that decodes and encodes to itself again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "persistence/codec/GameDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::shared_ptr<GameData> decoded;
    try {
        decoded = DecodeGameData(std::span<const std::uint8_t>(data, size));
    } catch (const NrbfError&) {
        return 0;
    }
    if (!decoded) return 0;
    const auto bytes = EncodeGameData(*decoded);
    const auto again = DecodeGameData(bytes);
    if (!again || EncodeGameData(*again) != bytes) __builtin_trap();
    return 0;
}
