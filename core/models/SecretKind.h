#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillvane {

// Stored as its raw value; the order is the order of every kind list.
enum class SecretKind { apiKey, login, sshKey, envSet, secureNote, recoveryCodes };

inline constexpr std::array<SecretKind, 6> allSecretKinds{
    SecretKind::apiKey,     SecretKind::login,         SecretKind::sshKey,
    SecretKind::envSet,     SecretKind::secureNote,    SecretKind::recoveryCodes};

std::string_view rawValue(SecretKind kind);
std::optional<SecretKind> secretKindFromRaw(std::string_view raw);

} // namespace quillvane
