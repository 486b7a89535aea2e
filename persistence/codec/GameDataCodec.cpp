#include "persistence/codec/GameDataCodec.h"

#include "persistence/codec/GameDataDecoder.h"
#include "persistence/codec/GameDataEncoder.h"
#include "persistence/codec/GameDataFastDecoder.h"
#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfReader.h"

std::vector<std::uint8_t> EncodeGameData(const GameData& data)
{
    return GameDataEncoder().Encode(data);
}

std::shared_ptr<GameData> DecodeGameData(std::span<const std::uint8_t> bytes)
{
    // Streams the game or the runtime's formatter wrote take the direct path; anything else, and
    // every error, comes from the general reader.
    if (auto data = GameDataFastDecoder::TryDecode(bytes)) return data;
    return DecodeGameDataGeneral(bytes);
}

std::shared_ptr<GameData> DecodeGameDataGeneral(std::span<const std::uint8_t> bytes)
{
    const NrbfGraph graph = NrbfReader(bytes, &GameDataSchema::UntypedMembers).Read();
    return GameDataDecoder(graph).Decode();
}
