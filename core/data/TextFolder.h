#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UNormalizer2;

namespace quillvane {

// The matching form of text for item search: Unicode case folding, then
// canonical decomposition with the non-spacing combining marks dropped
// (no locale), then "đ" (the stroke is no mark) becomes "d". So "API"
// matches "api" and "Đông" matches "dong". Pure-ASCII text, the common
// case, takes a lowercase-only fast path with the same result; other text
// is mostly folded code point by code point from a cache filled by ICU.
//
// Keeps its scratch buffers and that cache between calls: make one per
// search, not one per row. Not thread-safe.
class TextFolder
{
public:
    TextFolder();
    ~TextFolder();
    TextFolder(const TextFolder&) = delete;
    TextFolder& operator=(const TextFolder&) = delete;

    // Appends the folded form of `text` (UTF-8; invalid bytes become U+FFFD).
    void appendFolded(std::string& out, std::string_view text);
    std::string fold(std::string_view text);

    // Whether fold(text) contains `needle`, which must itself be folded.
    // Folds only when the raw text cannot decide: an ASCII needle is first
    // looked for in the raw bytes, ignoring ASCII case.
    bool foldedContains(std::string_view text, std::string_view needle);

private:
    // How one code point folds on its own, when that is how it folds in
    // any text: nothing of it survives that decomposition could reorder.
    struct CodePointFolding
    {
        enum State : std::uint8_t { unknown, alone, inContext };
        State state;
        std::uint8_t length;
        char bytes[6];
    };
    using FoldingPage = std::array<CodePointFolding, 256>;
    static constexpr char32_t cachedEnd = 0x2000; // Latin, Greek, Cyrillic, Vietnamese, ...

    void appendFoldedNonAscii(std::string& out, std::string_view text);
    bool appendFoldedByCodePoint(std::string& out, std::string_view text);
    const CodePointFolding& foldingOf(char32_t c);
    void appendFoldedSlowly(std::string& out, std::string_view text);

    const UNormalizer2* m_decomposition;
    std::vector<char16_t> m_utf16;
    std::vector<char16_t> m_caseFolded;
    std::vector<char16_t> m_decomposed;
    std::string m_folded; // foldedContains' scratch
    std::array<std::unique_ptr<FoldingPage>, cachedEnd / 256> m_foldingPages;
};

} // namespace quillvane
