#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillvane {

// The one integer reading rule of stored settings and metadata: an optional
// leading "+" or "-", then at least one ASCII digit and nothing else, within
// the 64-bit range. No trimming and no partial parse.
std::optional<std::int64_t> parseStrictInteger(std::string_view text);

} // namespace quillvane
