#pragma once

#include "models/SecretBytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// Two-factor recovery codes as text: a tolerant reader for pasted lists
// (provider downloads, checklists, numbered lists, tables), the canonical
// writer, and the hints used when a list is pasted or loaded. Input bytes
// that are not valid UTF-8 are read as U+FFFD; one leading byte-order mark
// is skipped.
struct RecoveryCodes
{
    RecoveryCodes() = delete;

    struct Code
    {
        SecretBytes value; // normalised; ASCII letters, digits, single spaces and hyphens
        bool used = false;

        bool operator==(const Code& other) const { return used == other.used && value.isEqual(other.value); }
    };

    static constexpr std::size_t maxCount = 64;

    // At most maxCount codes with distinct values, in text order; a later
    // duplicate is dropped whatever its used mark.
    static std::vector<Code> parse(std::string_view text);
    static std::vector<Code> parse(const SecretBytes& text);

    // One code per line, "[x] " in front of a used one; no trailing newline.
    static SecretBytes serialize(const std::vector<Code>& codes);

    // At least four codes, making up at least half of the lines that are
    // neither blank nor "#" comments.
    static bool looksLikeCodeList(std::string_view text);

    // The first e-mail-like token (something@domain.tld), dots trimmed from
    // its ends.
    static std::optional<std::string> accountHint(std::string_view text);

private:
    // One line or table cell, with its check marks, bullets, list number,
    // "(used)" suffix or strike-through removed.
    static std::optional<Code> code(std::string_view from);
    static bool isCode(std::string_view s);
    // The rest after a list number of one or two digits, "." or ")" and one space.
    static std::optional<std::string_view> droppingOrdinal(std::string_view s);
};

} // namespace quillvane
