#include "data/TextFolder.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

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

bool isTrimmed(UChar32 c)
{
    return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

} // namespace

TextFolder::TextFolder()
{
    UErrorCode status = U_ZERO_ERROR;
    m_decomposition = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Unicode decomposition is unavailable: ") + u_errorName(status));
}

std::string TextFolder::fold(std::string_view text)
{
    std::string out;
    appendFolded(out, text);
    return out;
}

void TextFolder::appendFolded(std::string& out, std::string_view text)
{
    if (!isAscii(text)) {
        appendFoldedSlowly(out, text);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* target = out.data() + start;
    for (const char c : text)
        *target++ = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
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

std::string_view trimSpacesAndTabs(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = std::int32_t(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isTrimmed(c))
            break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isTrimmed(c))
            break;
        end = previous;
    }
    return text.substr(std::size_t(start), std::size_t(end - start));
}

} // namespace quillvane
