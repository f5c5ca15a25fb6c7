#pragma once

#include "models/SecretKind.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillvane {

// Proposes an item kind (and for known API-key formats the service) for
// text taken from the clipboard: a PEM private key, an .env file, a
// recovery-code list, or a key with a vendor's documented prefix.
class SecretDetector
{
public:
    struct Detection
    {
        SecretKind kind;
        std::optional<std::string> service; // only for recognised API-key prefixes

        bool operator==(const Detection&) const = default;
    };

    // The recovery-code list test lives with the recovery-code rules in the
    // domain layer, above this one, so it is handed in
    // (RecoveryCodes::looksLikeCodeList).
    using CodeListTest = std::function<bool(std::string_view text)>;
    explicit SecretDetector(CodeListTest looksLikeCodeList);

    // Bytes that are not valid UTF-8 are read as U+FFFD; one leading
    // byte-order mark is skipped.
    std::optional<Detection> detect(std::string_view text) const;

private:
    // At least two KEY=value lines, besides blanks and "#" comments, and
    // nothing else.
    static bool looksLikeEnvFile(std::string_view text);

    CodeListTest m_looksLikeCodeList;
};

} // namespace quillvane
