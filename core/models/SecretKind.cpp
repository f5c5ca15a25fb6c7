#include "models/SecretKind.h"

namespace quillvane {

std::string_view rawValue(SecretKind kind)
{
    switch (kind) {
    case SecretKind::apiKey: return "apiKey";
    case SecretKind::login: return "login";
    case SecretKind::sshKey: return "sshKey";
    case SecretKind::envSet: return "envSet";
    case SecretKind::secureNote: return "secureNote";
    case SecretKind::recoveryCodes: return "recoveryCodes";
    }
    return {};
}

std::optional<SecretKind> secretKindFromRaw(std::string_view raw)
{
    for (SecretKind k : allSecretKinds)
        if (rawValue(k) == raw)
            return k;
    return std::nullopt;
}

} // namespace quillvane
