#include "models/StrictInteger.h"

#include <charconv>

namespace quillvane {

std::optional<std::int64_t> parseStrictInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string_view digits = text;
    if (digits.front() == '+')
        digits.remove_prefix(1);
    else if (digits.front() == '-')
        digits = text; // from_chars reads the minus sign itself
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    const std::size_t firstDigit = digits.front() == '-' ? 1 : 0;
    if (digits.size() == firstDigit)
        return std::nullopt;
    for (std::size_t i = firstDigit; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace quillvane
