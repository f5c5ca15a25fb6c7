#include "domain/DotEnvFile.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

namespace quillvane {

namespace {

std::string_view asText(const SecretBytes& bytes)
{
    const auto view = bytes.view();
    return {reinterpret_cast<const char*>(view.data()), view.size()};
}

// Replaces every `from` with `to`, left to right, in place.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string replaced;
    replaced.reserve(text.size() + text.size() / from.size() * to.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size()) {
        replaced.append(text, start, found - start);
        replaced += to;
    }
    replaced.append(text, start);
    // Swap so the older buffer is the one wiped.
    text.swap(replaced);
    wipe(replaced);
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

SecretBytes takeSecret(std::string& scratch)
{
    SecretBytes value = SecretBytes::fromText(scratch);
    wipe(scratch);
    return value;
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
    const ValidUtf8 input(text);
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

        std::string value;
        if (raw.starts_with('"')) {
            value.reserve(input.view().size());
            value = raw.substr(1);
            bool escaped = false;
            std::size_t scanned = 0;
            // Keep taking lines (as read, untrimmed) until the quote closes.
            while (findClosingQuote(value, scanned, escaped) == std::string_view::npos
                   && index + 1 < lines.size()) {
                scanned = value.size();
                value += '\n';
                value += lines[++index];
            }
            // Everything from the last quote on goes, a trailing comment too.
            if (const std::size_t lastQuote = value.rfind('"'); lastQuote != std::string::npos)
                value.resize(lastQuote);
            replaceAll(value, "\\n", "\n");
            replaceAll(value, "\\\"", "\"");
        } else if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'') {
            value = raw.substr(1, raw.size() - 2);
        } else if (const std::size_t comment = raw.find(" #"); comment != std::string_view::npos) {
            value = unicode::trimWhitespace(raw.substr(0, comment));
        } else {
            value = raw;
        }
        entries.push_back({std::string(key), takeSecret(value)});
    }
    return entries;
}

std::vector<DotEnvFile::Entry> DotEnvFile::parse(const SecretBytes& text)
{
    return parse(asText(text));
}

SecretBytes DotEnvFile::serialize(const std::vector<Entry>& entries)
{
    // Room for the worst case (every byte an invalid one written as a
    // 3-byte U+FFFD, every character escaped), so the buffer never moves
    // and leaves an unwiped copy behind.
    std::size_t capacity = 0;
    for (const Entry& entry : entries)
        capacity += 3 * entry.key.size() + 6 * entry.value.count() + 4;
    std::string text;
    text.reserve(capacity);

    for (const Entry& entry : entries) {
        // Written as UTF-8 whatever the entry holds.
        const ValidUtf8 key(entry.key);
        const ValidUtf8 value(asText(entry.value));
        const std::string_view v = value.view();

        if (&entry != &entries.front())
            text += '\n';
        text += key.view();
        text += '=';
        const bool quote = !v.empty()
            && (v.find('\n') != std::string_view::npos || v.find(" #") != std::string_view::npos
                || v.find('"') != std::string_view::npos || v.front() == ' ' || v.back() == ' '
                || v.front() == '\'');
        if (!quote) {
            text += v;
            continue;
        }
        text += '"';
        for (const char c : v) {
            if (c == '"')
                text += "\\\"";
            else if (c == '\n')
                text += "\\n";
            else
                text += c;
        }
        text += '"';
    }
    return takeSecret(text);
}

} // namespace quillvane
