#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text rules shared by the domain's readers and matchers. Every function
// takes valid UTF-8 (see ValidUtf8) and works on Unicode code points, with
// ICU for the character properties.
namespace quillvane::unicode {

// Tab and the space separators (general category Zs).
bool isHorizontalWhitespace(char32_t c);
// U+000A to U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t c);
// The Alphabetic property.
bool isLetter(char32_t c);
// Any numeric type (decimal digits, letter numbers, other numbers).
bool isNumber(char32_t c);
// A character that continues the grapheme before it (combining marks, ZWJ,
// spacing marks): a match that starts or ends before one splits a character.
bool isGraphemeExtender(char32_t c);

bool isValidUtf8(std::string_view bytes);

// Decodes the code point at `pos` and advances past it.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);
// Decodes the code point ending at `pos` and moves `pos` to its start.
char32_t previousCodePoint(std::string_view text, std::size_t& pos);
std::size_t codePointCount(std::string_view text);

// The text without one leading byte-order mark (U+FEFF), which editors on
// some systems write at the start of a UTF-8 file; kept, it would become
// part of the first line. Accepts any bytes.
std::string_view droppingByteOrderMark(std::string_view text);

// Trimming accepts any bytes (it stops at an invalid sequence).
std::string_view trimWhitespace(std::string_view text);
std::string_view trimWhitespaceAndNewlines(std::string_view text);

enum class CrLf { twoBreaks, oneBreak };
// Splits at every newline character, keeping empty lines. With the default,
// the gap inside a CR LF pair is an empty line of its own.
std::vector<std::string_view> splitLines(std::string_view text, CrLf crlf = CrLf::twoBreaks);

// Full Unicode lower-casing, independent of the user's language.
std::string lowercased(std::string_view text);
// Canonical composition, so canonically equivalent texts compare equal.
std::string composed(std::string_view text);

// True when `needle` occurs in `haystack` at byte offset `at` without
// splitting a character (no combining mark right after the match or at its
// start).
bool matchesWholeCharactersAt(std::string_view haystack, std::string_view needle, std::size_t at);

} // namespace quillvane::unicode
