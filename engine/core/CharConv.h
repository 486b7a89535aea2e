// std::from_chars for floating point, where the standard library lacks it (the WebAssembly
// toolchain's has the integer forms only): the same contract, in the general format — no leading
// space or '+', no hexadecimal, the end of the number returned, out-of-range reported.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

namespace detail {
// The portable form, used where the library lacks from_chars for floating point (tested against it
// where it has it).
inline std::from_chars_result FromCharsPortable(const char* first, const char* last, float& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == ' ' || *digits == '\t' || *digits == '\n' || *digits == '\r' ||
        *digits == '\f' || *digits == '\v')
        return {first, std::errc::invalid_argument};
    // No hexadecimal in the general format: "0x10" is the number 0 followed by other text.
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // Out of range when the value underflowed to zero or overflowed; a tiny (subnormal) value counts.
    if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}
}  // namespace detail

inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return detail::FromCharsPortable(first, last, value);
#endif
}

}  // namespace engine
