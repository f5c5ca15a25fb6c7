#pragma once

#include "domain/WipingAllocator.h"
#include "models/SecretBytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillvane {

// Standard padded Base64 (the form of crypto/Base64.h) for plaintext: the
// text and every intermediate buffer live in wiping memory.
WipingString secretBase64Encode(std::span<const std::uint8_t> bytes);
// Accepts exactly what secretBase64Encode writes; anything else gives no value.
std::optional<SecretBytes> secretBase64Decode(std::string_view text);

} // namespace quillvane
