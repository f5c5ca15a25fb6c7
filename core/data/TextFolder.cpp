#include "data/TextFolder.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <stdexcept>

namespace quillvane {

namespace {

constexpr char32_t smallDWithStroke = 0x0111;

bool isAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

constexpr std::array<char, 256> asciiLowercase = [] {
    std::array<char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = char((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return table;
}();

// Whether `text` contains `needle` (lowercase ASCII) when ASCII case is
// ignored; other bytes must be equal.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view needle)
{
    if (needle.size() > text.size())
        return false;
    const char first = needle.front();
    const std::size_t last = text.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (asciiLowercase[static_cast<unsigned char>(text[i])] != first)
            continue;
        std::size_t j = 1;
        while (j < needle.size() && asciiLowercase[static_cast<unsigned char>(text[i + j])] == needle[j])
            ++j;
        if (j == needle.size())
            return true;
    }
    return false;
}

// Runs an ICU "preflighting" call, growing `buffer` once if it was short.
template <typename Call>
std::int32_t intoBuffer(std::vector<char16_t>& buffer, Call call)
{
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = call(buffer.data(), std::int32_t(buffer.size()), status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.resize(std::size_t(length) + 1);
        status = U_ZERO_ERROR;
        length = call(buffer.data(), std::int32_t(buffer.size()), status);
    }
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("text folding failed: ") + u_errorName(status));
    return length;
}


} // namespace

TextFolder::TextFolder()
{
    UErrorCode status = U_ZERO_ERROR;
    m_decomposition = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Unicode decomposition is unavailable: ") + u_errorName(status));
}

TextFolder::~TextFolder() = default;

std::string TextFolder::fold(std::string_view text)
{
    std::string out;
    appendFolded(out, text);
    return out;
}

void TextFolder::appendFolded(std::string& out, std::string_view text)
{
    if (!isAscii(text)) {
        appendFoldedNonAscii(out, text);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* target = out.data() + start;
    for (const char c : text)
        *target++ = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool TextFolder::foldedContains(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return true;
    // Folding maps each ASCII character to its lowercase in place: it
    // decodes alone (never part of an invalid sequence), folds alone, is a
    // starter that decomposition neither splits nor reorders, and is no
    // mark. So raw ASCII that equals the needle ignoring case is a hit, and
    // all-ASCII text folds to its lowercase and nothing else.
    if (isAscii(needle)) {
        if (containsIgnoringAsciiCase(text, needle))
            return true;
        if (isAscii(text))
            return false;
    } else if (isAscii(text)) {
        return false;
    }
    // Other characters may fold into the needle: "é" -> "e", "ß" -> "ss",
    // the Kelvin sign -> "k".
    m_folded.clear();
    appendFoldedNonAscii(m_folded, text);
    return m_folded.find(needle) != std::string::npos;
}

void TextFolder::appendFoldedNonAscii(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    if (appendFoldedByCodePoint(out, text))
        return;
    out.resize(start);
    appendFoldedSlowly(out, text);
}

// Case folding maps code points one by one, and decomposition too, except
// that it sorts each run of combining marks. When every mark that the code
// points of `text` decompose into is a non-spacing one, and so dropped,
// that sorting cannot show: the folded text is the folded code points,
// back to back. Returns false, having appended part of it, for text that
// is not so or has invalid UTF-8 (whose replacement is left to ICU).
bool TextFolder::appendFoldedByCodePoint(std::string& out, std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = std::int32_t(text.size());
    for (std::int32_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            out.push_back(asciiLowercase[bytes[i++]]);
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || c >= UChar32(cachedEnd))
            return false;
        const CodePointFolding& folding = foldingOf(char32_t(c));
        if (folding.state != CodePointFolding::alone)
            return false;
        out.append(folding.bytes, folding.length);
    }
    return true;
}

const TextFolder::CodePointFolding& TextFolder::foldingOf(char32_t c)
{
    std::unique_ptr<FoldingPage>& page = m_foldingPages[c >> 8];
    if (!page)
        page = std::make_unique<FoldingPage>(); // all unknown
    CodePointFolding& folding = (*page)[c & 0xff];
    if (folding.state != CodePointFolding::unknown)
        return folding;

    folding.state = CodePointFolding::inContext;
    char16_t units[U16_MAX_LENGTH];
    std::int32_t unitCount = 0;
    U16_APPEND_UNSAFE(units, unitCount, UChar32(c));
    UErrorCode status = U_ZERO_ERROR;
    char16_t caseFolded[8];
    const std::int32_t foldedLength = u_strFoldCase(
        caseFolded, std::int32_t(std::size(caseFolded)), units, unitCount, U_FOLD_CASE_DEFAULT, &status);
    char16_t decomposed[32];
    const std::int32_t decomposedLength = unorm2_normalize(
        m_decomposition, caseFolded, foldedLength, decomposed, std::int32_t(std::size(decomposed)), &status);
    if (U_FAILURE(status))
        return folding; // longer than any in the cached range; the slow path decides

    std::int32_t length = 0;
    for (std::int32_t i = 0; i < decomposedLength;) {
        UChar32 d;
        U16_NEXT(decomposed, i, decomposedLength, d);
        if (u_charType(d) == U_NON_SPACING_MARK)
            continue;
        if (u_getCombiningClass(d) != 0)
            return folding; // a surviving mark that neighbours may reorder
        if (d == UChar32(smallDWithStroke))
            d = 'd';
        if (length + U8_LENGTH(d) > std::int32_t(sizeof folding.bytes))
            return folding;
        U8_APPEND_UNSAFE(folding.bytes, length, d);
    }
    folding.length = std::uint8_t(length);
    folding.state = CodePointFolding::alone;
    return folding;
}

void TextFolder::appendFoldedSlowly(std::string& out, std::string_view text)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    if (m_utf16.size() < text.size() + 1)
        m_utf16.resize(text.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8WithSub(m_utf16.data(), std::int32_t(m_utf16.size()), &length, text.data(), std::int32_t(text.size()),
        0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("text folding failed: ") + u_errorName(status));

    const std::int32_t foldedLength
        = intoBuffer(m_caseFolded, [&](char16_t* dest, std::int32_t capacity, UErrorCode& s) {
              return u_strFoldCase(dest, capacity, m_utf16.data(), length, U_FOLD_CASE_DEFAULT, &s);
          });
    const std::int32_t decomposedLength
        = intoBuffer(m_decomposed, [&](char16_t* dest, std::int32_t capacity, UErrorCode& s) {
              return unorm2_normalize(m_decomposition, m_caseFolded.data(), foldedLength, dest, capacity, &s);
          });

    char encoded[U8_MAX_LENGTH];
    for (std::int32_t i = 0; i < decomposedLength;) {
        UChar32 c;
        U16_NEXT(m_decomposed.data(), i, decomposedLength, c);
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        if (c == UChar32(smallDWithStroke))
            c = 'd';
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(encoded, n, c);
        out.append(encoded, std::size_t(n));
    }
}

} // namespace quillvane
