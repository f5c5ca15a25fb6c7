#pragma once

#include <string>
#include <string_view>
#include <vector>

struct UNormalizer2;

namespace quillvane {

// The matching form of text for item search: Unicode case folding, then
// canonical decomposition with the non-spacing combining marks dropped
// (no locale), then "đ" (the stroke is no mark) becomes "d". So "API"
// matches "api" and "Đông" matches "dong". Pure-ASCII text, the common
// case, takes a lowercase-only fast path with the same result.
//
// Keeps its scratch buffers between calls: make one per search, not one per
// row. Not thread-safe.
class TextFolder
{
public:
    TextFolder();

    // Appends the folded form of `text` (UTF-8; invalid bytes become U+FFFD).
    void appendFolded(std::string& out, std::string_view text);
    std::string fold(std::string_view text);

private:
    void appendFoldedSlowly(std::string& out, std::string_view text);

    const UNormalizer2* m_decomposition;
    std::vector<char16_t> m_utf16;
    std::vector<char16_t> m_caseFolded;
    std::vector<char16_t> m_decomposed;
};

// `text` without the Unicode space separators (Zs) and tabs at either end;
// line breaks stay. The trimming rule of search texts and tag names.
std::string_view trimSpacesAndTabs(std::string_view text);

} // namespace quillvane
