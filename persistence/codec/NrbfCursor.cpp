/*
 * Walks forward through the bytes with one position, which moves only after Need has confirmed
 * that the bytes are there. String may throw after consuming its length prefix, and the position
 * is not rewound then.
 */
#include "persistence/codec/NrbfCursor.h"

#include "persistence/codec/NrbfError.h"
#include "persistence/codec/Utf8.h"

void NrbfCursor::Need(std::size_t count, const char* what) const
{
    // Compares with the remainder instead of adding to pos_, so a huge count cannot overflow.
    if (count > Remaining())
        throw NrbfError(std::string(what) + " needs " + std::to_string(count) + " bytes but only " +
                            std::to_string(Remaining()) + " are left",
                        pos_);
}

std::uint8_t NrbfCursor::U8(const char* what)
{
    Need(1, what);
    return bytes_[pos_++];
}

std::int32_t NrbfCursor::I32(const char* what)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4, what)));
}

// `width` must be at most 8. The lowest byte comes first: 2C 01 gives 0x12C, or 300.
std::uint64_t NrbfCursor::Bits(std::size_t width, const char* what)
{
    Need(width, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += width;
    return value;
}

std::string NrbfCursor::String(const char* what)
{
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t byte = U8(what);
        // A fifth byte above 7 would pass 31 bits or continue the prefix.
        if (i == 4 && byte > 0x07)
            throw NrbfError(std::string(what) + " has a length prefix beyond 2^31-1 bytes", start);
        length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    Need(length, what);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    if (!Utf8::IsValid(text)) throw NrbfError(std::string(what) + " is not valid UTF-8", start);
    pos_ += length;
    return text;
}
