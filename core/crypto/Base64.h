#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// Standard Base64 (RFC 4648 section 4) with "=" padding and no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Accepts exactly the form base64Encode writes: a multiple of four
// characters from the standard alphabet, "=" only as one or two final pad
// characters. Anything else (whitespace, URL-safe letters, missing padding)
// gives no value.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace quillvane
