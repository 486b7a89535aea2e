#include "persistence/codec/GameDataCodec.h"

#include "persistence/codec/GameDataDecoder.h"
#include "persistence/codec/GameDataEncoder.h"
#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfReader.h"

std::vector<std::uint8_t> EncodeGameData(const GameData& data)
{
    return GameDataEncoder().Encode(data);
}

std::shared_ptr<GameData> DecodeGameData(std::span<const std::uint8_t> bytes)
{
    const NrbfGraph graph = NrbfReader(bytes, &GameDataSchema::UntypedMembers).Read();
    return GameDataDecoder(graph).Decode();
}
