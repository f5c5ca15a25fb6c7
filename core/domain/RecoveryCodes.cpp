/*
 * Recognises recovery codes in pasted or stored text and writes them back. parse() splits the text
 * into lines and lines into cells; code() strips list decorations and used markers from each
 * candidate before isCode() checks its shape. Accepted codes are deduplicated by value and capped
 * at maxCount. serialize() writes one code per line, with "[x] " before used ones;
 * looksLikeCodeList() judges text by how many of its lines parse, and accountHint() picks the
 * first address-like token.
 */
#include "domain/RecoveryCodes.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <algorithm>
#include <array>
#include <span>

namespace quillvane {

namespace {

using namespace std::string_view_literals;

// Compared by whole characters: "☑" does not match the start of "☑️".
constexpr std::array usedPrefixes{"[x]"sv, "[X]"sv, "\u2611"sv, "\u2713"sv, "\u2714"sv, "\u2705"sv};
// Bullets and unchecked boxes only decorate a line; code() strips them repeatedly, together with
// used prefixes and ordinals, in any mix.
constexpr std::array bulletPrefixes{"[ ]"sv, "\u2610"sv, "- "sv, "* "sv, "\u2022 "sv};
// Lower case, composed; matched case-insensitively.
constexpr std::array usedSuffixes{"(used)"sv, "(\u0111\u00e3 d\u00f9ng)"sv};

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// No combining mark at `pos` that would make the character before it part
// of a larger one.
bool characterBoundaryAt(std::string_view s, std::size_t pos)
{
    if (pos >= s.size())
        return true;
    return !unicode::isGraphemeExtender(unicode::nextCodePoint(s, pos));
}

// Where the last `count` characters of `s` start (a base character with the
// combining marks after it counts as one), or none when `s` is shorter.
std::optional<std::size_t> startOfLastCharacters(std::string_view s, std::size_t count)
{
    // Walks back from the end. Each outer step moves back one code point at a time until it has
    // taken one that is not a combining mark, so a base character with its marks counts once.
    std::size_t pos = s.size();
    for (std::size_t taken = 0; taken < count; ++taken) {
        if (pos == 0)
            return std::nullopt;
        while (pos > 0) {
            if (!unicode::isGraphemeExtender(unicode::previousCodePoint(s, pos)))
                break;
        }
    }
    return pos;
}

// Where a used suffix starts in `s` (the first of the table that matches),
// compared on the lower-cased, composed text.
std::optional<std::size_t> usedSuffixStart(std::string_view s)
{
    for (const std::string_view suffix : usedSuffixes) {
        // The suffix's code-point count serves as its character count, so "(used)" compares the
        // last 6 characters of `s`; lower-casing lets "(USED)" match too.
        const auto start = startOfLastCharacters(s, unicode::codePointCount(suffix));
        if (start && unicode::composed(unicode::lowercased(s.substr(*start))) == suffix)
            return start;
    }
    return std::nullopt;
}

std::optional<std::string_view> matchedPrefixRest(std::string_view t, std::span<const std::string_view> prefixes)
{
    for (const std::string_view prefix : prefixes)
        if (unicode::matchesWholeCharactersAt(t, prefix, 0))
            return t.substr(prefix.size());
    return std::nullopt;
}

// Pieces of `s` between occurrences of `separator`, empty pieces included.
std::vector<std::string_view> components(std::string_view s, std::string_view separator)
{
    // Separators are found left to right without overlap: with "  ", "a   b" gives "a" and " b",
    // and a trailing separator gives a trailing empty piece.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = s.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, found - start));
        start = found + separator.size();
    }
}

bool containsValue(const std::vector<RecoveryCodes::Code>& codes, const SecretBytes& value)
{
    return std::any_of(codes.begin(), codes.end(),
                       [&](const RecoveryCodes::Code& c) { return c.value.isEqual(value); });
}

std::string_view asText(const SecretBytes& bytes)
{
    // The view borrows the buffer's bytes without copying, so it is valid only while `bytes` is.
    const auto view = bytes.view();
    return {reinterpret_cast<const char*>(view.data()), view.size()};
}

} // namespace

bool RecoveryCodes::isCode(std::string_view s)
{
    // Only ASCII letters, digits, spaces and hyphens are allowed; any other byte, including every
    // byte of a non-ASCII character, rejects the text.
    for (const char c : s)
        if (!isAsciiDigit(c) && !isAsciiLetter(c) && c != ' ' && c != '-')
            return false;

    std::vector<std::size_t> groupLengths;
    std::size_t start = 0;
    // Every space or hyphen ends a group, so adjacent or leading separators give an empty group
    // that fails the length test below.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ' ' || s[i] == '-') {
            groupLengths.push_back(i - start);
            start = i + 1;
        }
    }
    if (groupLengths.empty() || groupLengths.size() > 6)
        return false;
    const std::size_t length = groupLengths.front();
    if (length < 3 || length > 32)
        return false;
    // All groups must be the same length: "abcd-efgh" (4 and 4, total 8) passes this test,
    // "abcd-efghi" does not.
    if (std::any_of(groupLengths.begin(), groupLengths.end(), [&](std::size_t l) { return l != length; }))
        return false;
    const std::size_t total = length * groupLengths.size();
    if (total < 6 || total > 64)
        return false;
    // Letters-only groups separated by spaces are rejected, which keeps ordinary words out: "1234
    // 5678" and "abcd-efgh" are codes, "abc def" is not.
    return std::any_of(s.begin(), s.end(), isAsciiDigit) || s.find('-') != std::string_view::npos;
}

std::optional<std::string_view> RecoveryCodes::droppingOrdinal(std::string_view s)
{
    std::size_t pos = 0;
    while (pos < s.size() && pos < 3 && isAsciiDigit(s[pos]))
        ++pos;
    // The ordinal is one or two ASCII digits followed by '.' or ')'. "12) x" qualifies, while
    // "123. x" stops with pos at 3 and is refused.
    if (pos == 0 || pos > 2 || pos >= s.size() || (s[pos] != '.' && s[pos] != ')'))
        return std::nullopt;
    if (!characterBoundaryAt(s, pos))
        return std::nullopt;
    ++pos;
    // Exactly one space must follow, and the character after it must not be a combining mark
    // attached to that space.
    if (pos >= s.size() || s[pos] != ' ' || !characterBoundaryAt(s, pos + 1))
        return std::nullopt;
    return s.substr(pos + 1);
}

std::optional<RecoveryCodes::Code> RecoveryCodes::code(std::string_view from)
{
    std::string_view t = unicode::trimWhitespace(from);
    bool used = false;
    for (;;) {
        // Used prefixes are tried first in each round, and every round restarts after a strip. "-
        // [x] 3. abcd-efgh" loses the bullet, the check mark and the ordinal in turn, and ends up
        // marked used.
        if (const auto rest = matchedPrefixRest(t, usedPrefixes)) {
            t = unicode::trimWhitespace(*rest);
            used = true;
        } else if (const auto rest = matchedPrefixRest(t, bulletPrefixes)) {
            t = unicode::trimWhitespace(*rest);
        } else if (const auto rest = droppingOrdinal(t)) {
            t = unicode::trimWhitespace(*rest);
        } else {
            break;
        }
    }
    if (const auto cut = usedSuffixStart(t)) {
        t = unicode::trimWhitespace(t.substr(0, *cut));
        used = true;
    }
    // Text wrapped in "~~" on both sides, with more than 4 code points, is unwrapped and counted
    // as used.
    if (unicode::codePointCount(t) > 4 && unicode::matchesWholeCharactersAt(t, "~~", 0) && t.ends_with("~~")) {
        t = unicode::trimWhitespace(t.substr(2, t.size() - 4));
        used = true;
    }

    // Collapse runs of spaces into one.
    std::string collapsed;
    collapsed.reserve(t.size());
    for (const std::string_view piece : components(t, " ")) {
        if (piece.empty())
            continue;
        if (!collapsed.empty())
            collapsed.push_back(' ');
        collapsed += piece;
    }
    std::optional<Code> result;
    if (isCode(collapsed))
        result = Code{SecretBytes::fromText(collapsed), used};
    // The temporary copy is passed to wipe whether or not it formed a code.
    wipe(collapsed);
    return result;
}

std::vector<RecoveryCodes::Code> RecoveryCodes::parse(std::string_view text)
{
    const ValidUtf8 input(unicode::droppingByteOrderMark(text));
    std::vector<Code> result;
    for (const std::string_view line : unicode::splitLines(input.view())) {
        // Cells of a table row or of a line holding several codes.
        std::vector<std::string_view> cells;
        // Cells come from tabs and then from runs of two spaces; cells that are only whitespace
        // are dropped.
        for (const std::string_view tabPiece : components(line, "\t"))
            for (const std::string_view cell : components(tabPiece, "  "))
                if (!unicode::trimWhitespace(cell).empty())
                    cells.push_back(cell);

        std::vector<Code> contributed;
        // A line of several cells counts only when every cell is a code; otherwise the whole line
        // is tried as one code below.
        if (cells.size() > 1) {
            for (const std::string_view cell : cells) {
                auto c = code(cell);
                if (!c) {
                    contributed.clear();
                    break;
                }
                contributed.push_back(std::move(*c));
            }
        }
        if (contributed.empty())
            if (auto c = code(line))
                contributed.push_back(std::move(*c));

        for (Code& c : contributed) {
            // A duplicate keeps the first occurrence, including its used flag.
            if (containsValue(result, c.value))
                continue;
            result.push_back(std::move(c));
            // The cap can cut a line short: later codes on the same line are dropped.
            if (result.size() == maxCount)
                return result;
        }
    }
    return result;
}

std::vector<RecoveryCodes::Code> RecoveryCodes::parse(const SecretBytes& text)
{
    return parse(asText(text));
}

SecretBytes RecoveryCodes::serialize(const std::vector<Code>& codes)
{
    constexpr std::string_view usedMark = "[x] ";
    std::size_t size = 0;
    // Each code reserves room for its mark, its value and a newline. The final newline is not
    // written, hence size - 1 below: two 9-byte codes, one of them used, need 24 bytes and get a
    // 23-byte buffer.
    for (const Code& c : codes)
        size += (c.used ? usedMark.size() : 0) + c.value.count() + 1;
    if (size == 0)
        return {};
    // Written straight into the wiping buffer: no other copy of the codes.
    SecretBytes text = SecretBytes::zeroed(size - 1);
    const std::span<std::uint8_t> out = text.mutableView();
    std::size_t pos = 0;
    for (const Code& c : codes) {
        if (pos > 0)
            out[pos++] = '\n';
        if (c.used)
            pos = std::copy(usedMark.begin(), usedMark.end(), out.begin() + static_cast<std::ptrdiff_t>(pos)) - out.begin();
        const auto value = c.value.view();
        pos = std::copy(value.begin(), value.end(), out.begin() + static_cast<std::ptrdiff_t>(pos)) - out.begin();
    }
    return text;
}

bool RecoveryCodes::looksLikeCodeList(std::string_view text)
{
    const ValidUtf8 input(unicode::droppingByteOrderMark(text));
    std::size_t meaningfulLines = 0;
    for (const std::string_view line : unicode::splitLines(input.view())) {
        const std::string_view trimmed = unicode::trimWhitespace(line);
        // Blank lines and lines starting with '#' do not count against the codes.
        if (!trimmed.empty() && trimmed.front() != '#')
            ++meaningfulLines;
    }
    const std::size_t codes = parse(input.view()).size();
    // Needs at least 4 distinct codes, making up at least half of those lines: 5 codes over 10
    // lines passes, 4 codes over 9 lines does not.
    return codes >= 4 && 2 * codes >= meaningfulLines;
}

std::optional<std::string> RecoveryCodes::accountHint(std::string_view text)
{
    const ValidUtf8 input(unicode::droppingByteOrderMark(text));
    const std::string_view s = input.view();
    constexpr std::string_view separators = "()<>,;:\"'";
    std::size_t tokenStart = 0;
    std::size_t pos = 0;
    while (tokenStart < s.size()) {
        // Find the end of the token that starts at tokenStart.
        std::size_t tokenEnd = s.size();
        std::size_t next = s.size();
        pos = tokenStart;
        while (pos < s.size()) {
            const std::size_t charStart = pos;
            const char32_t c = unicode::nextCodePoint(s, pos);
            // Tokens end at whitespace, newlines and the listed ASCII separators; other non-ASCII
            // characters stay in the token.
            if (unicode::isHorizontalWhitespace(c) || unicode::isNewline(c)
                || (c < 0x80 && separators.find(static_cast<char>(c)) != std::string_view::npos)) {
                tokenEnd = charStart;
                next = pos;
                break;
            }
        }
        const std::string_view token = s.substr(tokenStart, tokenEnd - tokenStart);
        tokenStart = next;

        const std::size_t at = token.find('@');
        // A token needs an '@' that is not its first character and a '.' somewhere after it. Empty
        // tokens from consecutive separators fail here.
        if (at == std::string_view::npos || at == 0)
            continue;
        if (token.find('.', at + 1) == std::string_view::npos)
            continue;
        const std::size_t first = token.find_first_not_of('.');
        const std::size_t last = token.find_last_not_of('.');
        return std::string(token.substr(first, last - first + 1));
    }
    return std::nullopt;
}

} // namespace quillvane
