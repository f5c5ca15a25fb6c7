#pragma once

#include "models/SecretBytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// The .env format: lines of KEY=value, "#" comments, an optional "export "
// in front, double-quoted values (which may span lines and know the escapes
// \n \" \\ \r \t \v \f and \uXXXX), single-quoted literal values; a
// comment may follow a quoted value. Input bytes that are not valid UTF-8
// are read as U+FFFD; one leading byte-order mark is skipped.
struct DotEnvFile
{
    DotEnvFile() = delete;

    struct Entry
    {
        std::string key;
        SecretBytes value;

        bool operator==(const Entry& other) const { return key == other.key && value.isEqual(other.value); }
    };

    // Entries in file order; duplicates are kept. Lines that are not entries
    // are skipped.
    static std::vector<Entry> parse(std::string_view text);
    static std::vector<Entry> parse(const SecretBytes& text);

    // One line per entry, no trailing line feed. A value that would not read
    // back as written (a line break of any kind, " #", a double quote,
    // whitespace at either end, a leading single quote) is double-quoted,
    // with escapes for what a quoted value cannot hold as it is, so every
    // value reads back byte for byte.
    static SecretBytes serialize(const std::vector<Entry>& entries);

    // Not empty, not starting with a number, only letters, numbers and "_".
    static bool isValidKey(std::string_view key);
};

} // namespace quillvane
