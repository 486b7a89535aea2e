/*
 * Builds the message with the byte offset and keeps that offset.
 */
#include "persistence/codec/NrbfError.h"

NrbfError::NrbfError(const std::string& problem, std::size_t offset)
    : std::runtime_error("save stream: " + problem + " (at byte offset " + std::to_string(offset) + ")"),
      offset_(offset)
{
}
