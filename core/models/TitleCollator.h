#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quillvane {

// The order in which titles are shown to people: ICU collation for the
// interface language (the root order when none is given), ignoring case but
// not accents. Never the process locale: under C or POSIX that would sort
// by byte, capitals first and accented titles last.
class TitleCollator
{
public:
    // `language` is a BCP 47 tag such as "en" or "vi"; empty means root.
    explicit TitleCollator(std::string_view language = {});
    ~TitleCollator();
    TitleCollator(TitleCollator&&) noexcept;
    TitleCollator& operator=(TitleCollator&&) noexcept;

    // True when `a` goes before `b`. Bytes that are not valid UTF-8 are
    // compared as U+FFFD.
    bool lessThan(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
    // Negative when `a` goes first, positive when `b` does, 0 when the
    // order cannot tell them apart: one collation where a sort would
    // otherwise ask lessThan both ways.
    int compare(std::string_view a, std::string_view b) const;

    const std::string& language() const noexcept { return m_language; }

private:
    struct Collation; // the ICU collator, kept out of this header
    std::string m_language;
    std::unique_ptr<Collation> m_collation;
};

} // namespace quillvane
