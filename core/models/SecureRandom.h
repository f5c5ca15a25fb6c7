#pragma once

#include <cstdint>
#include <span>

namespace quillvane {

// Fills `out` from the kernel's random source (getrandom). Throws
// std::system_error if the kernel refuses; never returns weak bytes.
void fillSecureRandom(std::span<std::uint8_t> out);

} // namespace quillvane
