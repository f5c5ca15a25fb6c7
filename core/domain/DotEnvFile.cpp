#include "domain/DotEnvFile.h"

#include "domain/WipingAllocator.h"
#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <optional>

namespace quillvane {

namespace {

std::string_view asText(const SecretBytes& bytes)
{
    const auto view = bytes.view();
    return {reinterpret_cast<const char*>(view.data()), view.size()};
}

// Offset of the first double quote not escaped by a backslash, starting at
// `pos` with `escaped` carried over from the text scanned before.
std::size_t findClosingQuote(std::string_view value, std::size_t pos, bool& escaped)
{
    for (; pos < value.size(); ++pos) {
        if (escaped)
            escaped = false;
        else if (value[pos] == '\\')
            escaped = true;
        else if (value[pos] == '"')
            return pos;
    }
    return std::string_view::npos;
}

// True when nothing but whitespace, or whitespace and a "#" comment,
// follows a closing quote.
bool onlyCommentFollows(std::string_view rest)
{
    rest = unicode::trimWhitespace(rest);
    return rest.empty() || rest.front() == '#';
}

std::optional<char32_t> hexCodePoint(std::string_view digits)
{
    if (digits.size() != 4)
        return std::nullopt;
    char32_t c = 0;
    for (const char d : digits) {
        c <<= 4;
        if (d >= '0' && d <= '9')
            c |= static_cast<char32_t>(d - '0');
        else if (d >= 'a' && d <= 'f')
            c |= static_cast<char32_t>(d - 'a' + 10);
        else if (d >= 'A' && d <= 'F')
            c |= static_cast<char32_t>(d - 'A' + 10);
        else
            return std::nullopt;
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return std::nullopt;
    return c;
}

void appendUtf8(WipingString& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The escapes of a double-quoted value, read in one pass: \n \" \\ \r \t
// \v \f and \uXXXX (four hex digits), as the common .env readers know them.
// Any other backslash stays as it is, with the character after it.
SecretBytes unescaped(std::string_view value)
{
    WipingString out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[i + 1];
        char replacement = 0;
        switch (next) {
        case 'n': replacement = '\n'; break;
        case '"': replacement = '"'; break;
        case '\\': replacement = '\\'; break;
        case 'r': replacement = '\r'; break;
        case 't': replacement = '\t'; break;
        case 'v': replacement = '\v'; break;
        case 'f': replacement = '\f'; break;
        case 'u':
            if (const auto c = hexCodePoint(value.substr(i + 2, 4))) {
                appendUtf8(out, *c);
                i += 5;
                continue;
            }
            break;
        default: break;
        }
        if (replacement != 0) {
            out += replacement;
            ++i;
        } else {
            out += '\\';
        }
    }
    return SecretBytes::fromText(out);
}

// A double-quoted value, from just after its opening quote. Lines are taken
// (as read, untrimmed) until the quote closes; `index` moves past them.
SecretBytes doubleQuotedValue(std::string_view firstLine, const std::vector<std::string_view>& lines,
                              std::size_t& index)
{
    WipingString value(firstLine);
    bool escaped = false;
    std::size_t scanned = 0;
    std::size_t closing;
    while ((closing = findClosingQuote(value, scanned, escaped)) == std::string_view::npos
           && index + 1 < lines.size()) {
        scanned = value.size();
        value += '\n';
        value += lines[++index];
    }
    if (closing != std::string_view::npos && onlyCommentFollows(std::string_view(value).substr(closing + 1))) {
        value.resize(closing);
    } else if (const std::size_t lastQuote = value.rfind('"'); lastQuote != WipingString::npos) {
        // Text other than a comment after the quote, or no closing quote:
        // everything from the last quote on goes.
        value.resize(lastQuote);
    }
    return unescaped(value);
}

// A single-quoted value: the whole raw value between its quotes, or the
// text up to a closing quote that only a comment follows.
std::optional<std::string_view> singleQuotedValue(std::string_view raw)
{
    if (!raw.starts_with('\''))
        return std::nullopt;
    if (raw.size() >= 2 && raw.back() == '\'')
        return raw.substr(1, raw.size() - 2);
    for (std::size_t quote = raw.find('\'', 1); quote != std::string_view::npos; quote = raw.find('\'', quote + 1))
        if (onlyCommentFollows(raw.substr(quote + 1)))
            return raw.substr(1, quote - 1);
    return std::nullopt;
}

// Whether a value must be double-quoted to read back exactly as it is.
bool needsQuotes(std::string_view v)
{
    if (v.empty())
        return false;
    if (v.find('"') != std::string_view::npos || v.find(" #") != std::string_view::npos || v.front() == '\'')
        return true;
    std::size_t pos = 0;
    const char32_t first = unicode::nextCodePoint(v, pos);
    std::size_t end = v.size();
    const char32_t last = unicode::previousCodePoint(v, end);
    if (unicode::isHorizontalWhitespace(first) || unicode::isHorizontalWhitespace(last))
        return true;
    for (pos = 0; pos < v.size();)
        if (unicode::isNewline(unicode::nextCodePoint(v, pos)))
            return true;
    return false;
}

void appendQuoted(WipingString& text, std::string_view v)
{
    text += '"';
    for (std::size_t pos = 0; pos < v.size();) {
        const std::size_t start = pos;
        switch (const char32_t c = unicode::nextCodePoint(v, pos)) {
        case U'"': text += "\\\""; break;
        case U'\\': text += "\\\\"; break;
        case U'\n': text += "\\n"; break;
        case U'\r': text += "\\r"; break;
        case U'\v': text += "\\v"; break;
        case U'\f': text += "\\f"; break;
        case 0x85: text += "\\u0085"; break;
        case 0x2028: text += "\\u2028"; break;
        case 0x2029: text += "\\u2029"; break;
        default:
            static_cast<void>(c);
            text.append(v.substr(start, pos - start));
        }
    }
    text += '"';
}

} // namespace

bool DotEnvFile::isValidKey(std::string_view key)
{
    const ValidUtf8 input(key);
    const std::string_view s = input.view();
    if (s.empty())
        return false;
    std::size_t pos = 0;
    bool first = true;
    while (pos < s.size()) {
        const char32_t c = unicode::nextCodePoint(s, pos);
        if (first && unicode::isNumber(c))
            return false;
        first = false;
        if (c != U'_' && !unicode::isLetter(c) && !unicode::isNumber(c))
            return false;
    }
    return true;
}

std::vector<DotEnvFile::Entry> DotEnvFile::parse(std::string_view text)
{
    const ValidUtf8 input(unicode::droppingByteOrderMark(text));
    // A CR LF pair is one line break here: counted as two, it would add an
    // empty line to every break inside a quoted value.
    const std::vector<std::string_view> lines = unicode::splitLines(input.view(), unicode::CrLf::oneBreak);
    std::vector<Entry> entries;

    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = unicode::trimWhitespace(lines[index]);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.starts_with("export "))
            line = unicode::trimWhitespace(line.substr(7));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = unicode::trimWhitespace(line.substr(0, equals));
        if (!isValidKey(key))
            continue;
        const std::string_view raw = unicode::trimWhitespace(line.substr(equals + 1));

        if (raw.starts_with('"')) {
            entries.push_back({std::string(key), doubleQuotedValue(raw.substr(1), lines, index)});
        } else if (const auto quoted = singleQuotedValue(raw)) {
            entries.push_back({std::string(key), SecretBytes::fromText(*quoted)});
        } else if (const std::size_t comment = raw.find(" #"); comment != std::string_view::npos) {
            entries.push_back({std::string(key), SecretBytes::fromText(unicode::trimWhitespace(raw.substr(0, comment)))});
        } else {
            entries.push_back({std::string(key), SecretBytes::fromText(raw)});
        }
    }
    return entries;
}

std::vector<DotEnvFile::Entry> DotEnvFile::parse(const SecretBytes& text)
{
    return parse(asText(text));
}

SecretBytes DotEnvFile::serialize(const std::vector<Entry>& entries)
{
    WipingString text;
    for (const Entry& entry : entries) {
        // Written as UTF-8 whatever the entry holds.
        const ValidUtf8 key(entry.key);
        const ValidUtf8 value(asText(entry.value));
        const std::string_view v = value.view();

        if (&entry != &entries.front())
            text += '\n';
        text += key.view();
        text += '=';
        if (needsQuotes(v))
            appendQuoted(text, v);
        else
            text += v;
    }
    return SecretBytes::fromText(text);
}

} // namespace quillvane
