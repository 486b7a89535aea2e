// Reads little-endian values from a byte span and refuses, with the offset, to read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class NrbfCursor {
public:
    explicit NrbfCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Size() const { return bytes_.size(); }

    // Throws unless `count` more bytes are there; `what` names the value for the message.
    void Need(std::size_t count, const char* what) const;

    std::uint8_t U8(const char* what);
    std::int32_t I32(const char* what);
    std::uint64_t Bits(std::size_t width, const char* what);
    // A length-prefixed string: a 7-bit-encoded byte count, then that many bytes of UTF-8.
    std::string String(const char* what);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
