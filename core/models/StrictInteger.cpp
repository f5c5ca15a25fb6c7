#include "models/StrictInteger.h"

#include <charconv>

namespace quillvane {

std::optional<std::int64_t> parseStrictInteger(std::string_view text)
{
    // An optional sign, then digits only: "+-5", " 5" and "5 " are not numbers.
    if (text.empty())
        return std::nullopt;
    const std::size_t firstDigit = (text.front() == '+' || text.front() == '-') ? 1 : 0;
    if (text.size() == firstDigit)
        return std::nullopt;
    for (std::size_t i = firstDigit; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    // from_chars reads a minus sign itself but not a plus sign.
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace quillvane
