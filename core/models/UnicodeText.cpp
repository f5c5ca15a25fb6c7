/*
 * Implements the shared text helpers on top of ICU. Character tests read ICU properties. Decoding,
 * trimming and splitting walk UTF-8 with ICU's U8 macros. The checked macros (U8_NEXT, U8_PREV)
 * report an invalid sequence as a negative code point, which isValidUtf8 and trim rely on. The
 * unchecked ones in nextCodePoint and previousCodePoint assume valid input and move pos in place.
 * splitLines and matchesWholeCharactersAt build on nextCodePoint, so they also need valid UTF-8.
 */
#include "models/UnicodeText.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace quillvane::unicode {

bool isHorizontalWhitespace(char32_t c)
{
    return u_isblank(static_cast<UChar32>(c));
}

bool isNewline(char32_t c)
{
    // 0x0A to 0x0D are LF, VT, FF and CR.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isLetter(char32_t c)
{
    return u_isUAlphabetic(static_cast<UChar32>(c));
}

bool isNumber(char32_t c)
{
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isGraphemeExtender(char32_t c)
{
    const auto gcb = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    // Spacing marks are not Extend, but they also attach to the character before them, so they
    // count too.
    return gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK;
}

bool isValidUtf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::int64_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // U8_NEXT yields a negative value for an ill-formed or truncated sequence.
        if (c < 0)
            return false;
    }
    return true;
}

char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    UChar32 c;
    // No bounds check: pos must be below text.size() and at the start of a sequence.
    U8_NEXT_UNSAFE(s, pos, c);
    return static_cast<char32_t>(c);
}

char32_t previousCodePoint(std::string_view text, std::size_t& pos)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    UChar32 c;
    U8_PREV_UNSAFE(s, pos, c);
    return static_cast<char32_t>(c);
}

std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx). "é" (C3 A9) counts as 1, which
    // is right only for valid UTF-8.
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    return count;
}

namespace {

// Safe on any bytes: trimming stops at an invalid sequence, so search
// texts and tag names straight from callers can be trimmed too.
template <typename Predicate>
std::string_view trim(std::string_view text, Predicate drop)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // An invalid sequence ends the trim, so its bytes and everything after them are kept.
        if (c < 0 || !drop(static_cast<char32_t>(c)))
            break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        // start is the lower bound, so the backward scan never re-enters the dropped prefix. An
        // all-blank text empties in the first loop, and this loop does not run.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !drop(static_cast<char32_t>(c)))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

} // namespace

std::string_view droppingByteOrderMark(std::string_view text)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    return text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text;
}

std::string_view trimWhitespace(std::string_view text)
{
    return trim(text, isHorizontalWhitespace);
}

std::string_view trimWhitespaceAndNewlines(std::string_view text)
{
    return trim(text, [](char32_t c) { return isHorizontalWhitespace(c) || isNewline(c); });
}

std::vector<std::string_view> splitLines(std::string_view text, CrLf crlf)
{
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t charStart = pos;
        const char32_t c = nextCodePoint(text, pos);
        if (!isNewline(c))
            continue;
        lines.push_back(text.substr(lineStart, charStart - lineStart));
        // With oneBreak, an LF right after a CR is consumed: "a\r\nb" gives ["a", "b"], while
        // twoBreaks gives ["a", "", "b"].
        if (crlf == CrLf::oneBreak && c == U'\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
        lineStart = pos;
    }
    // The tail is always pushed, so "" gives one empty line and "a\n" gives ["a", ""].
    lines.push_back(text.substr(lineStart));
    return lines;
}

std::string lowercased(std::string_view text)
{
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale applies no language-specific rules, such as Turkish dotless i.
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::string composed(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // If normalization data is unavailable, the text comes back unchanged instead of failing.
    if (U_FAILURE(status))
        return std::string(text);
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
    nfc->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
    if (U_FAILURE(status))
        return std::string(text);
    return out;
}

bool matchesWholeCharactersAt(std::string_view haystack, std::string_view needle, std::size_t at)
{
    // Written as a subtraction so that at + needle.size() cannot overflow. The bytes must match
    // before the boundaries are checked.
    if (at > haystack.size() || haystack.size() - at < needle.size()
        || haystack.compare(at, needle.size(), needle) != 0)
        return false;
    if (at < haystack.size()) {
        std::size_t pos = at;
        // If the match begins with a combining mark, it would take that mark from the character
        // before it. At offset 0 there is no such character.
        if (at > 0 && isGraphemeExtender(nextCodePoint(haystack, pos)))
            return false;
    }
    const std::size_t end = at + needle.size();
    // An empty needle ends where it starts, and that position was already checked above.
    if (end < haystack.size() && !needle.empty()) {
        std::size_t pos = end;
        if (isGraphemeExtender(nextCodePoint(haystack, pos)))
            return false;
    }
    return true;
}

} // namespace quillvane::unicode
