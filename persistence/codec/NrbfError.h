// The error raised for a malformed binary-formatter stream: what is wrong and at which byte.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

class NrbfError : public std::runtime_error {
public:
    NrbfError(const std::string& problem, std::size_t offset);

    // Where the offending record or value starts, counted from the first byte of the stream.
    std::size_t Offset() const { return offset_; }

private:
    std::size_t offset_;
};
