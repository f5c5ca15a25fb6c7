/*
 * Counts extended grapheme clusters in UTF-8 by running ICU's character break iterator over a
 * UText that reads the bytes in place. ICU failures become std::runtime_error carrying ICU's error
 * name.
 */
#include "crypto/CharacterCount.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quillvane {

namespace {

// Deleters that close the ICU handles on every exit, including the throws from check.
struct BreakIteratorCloser
{
    void operator()(UBreakIterator* p) const noexcept { ubrk_close(p); }
};
struct TextCloser
{
    void operator()(UText* p) const noexcept { utext_close(p); }
};

void check(UErrorCode status, const char* what)
{
    if (U_FAILURE(status))
        throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

} // namespace

std::size_t userPerceivedCharacterCount(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    // A UTF-8 UText walks the caller's bytes directly: the text (often a
    // passphrase) is never copied into a UTF-16 buffer nobody wipes.
    std::unique_ptr<UText, TextCloser> text(
        utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status));
    check(status, "utext_openUTF8");
    // Declared after the text, so it is destroyed first and the iterator is closed before the text
    // it reads.
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> breaks(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    check(status, "ubrk_open");
    ubrk_setUText(breaks.get(), text.get(), &status);
    check(status, "ubrk_setUText");

    std::size_t count = 0;
    // Each boundary after the start ends one cluster. For e plus a combining acute accent, the
    // only later boundary is at the end, giving 1.
    ubrk_first(breaks.get());
    while (ubrk_next(breaks.get()) != UBRK_DONE)
        ++count;
    return count;
}

} // namespace quillvane
