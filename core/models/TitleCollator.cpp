/*
 * Wraps one ICU collator for a language tag and compares titles through it, after turning each
 * side into valid UTF-8. A malformed tag falls back to the root locale. If ICU cannot create a
 * collator, m_collation stays null and compare falls back to comparing lower-cased text by code
 * point.
 */
#include "models/TitleCollator.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace quillvane {

struct TitleCollator::Collation
{
    std::unique_ptr<icu::Collator> collator;
};

TitleCollator::TitleCollator(std::string_view language)
    : m_language(language)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::getRoot();
    if (!language.empty()) {
        locale = icu::Locale::forLanguageTag(
            icu::StringPiece(language.data(), static_cast<std::int32_t>(language.size())), status);
        // A bad tag does not fail construction. The status is reset so that createInstance does
        // not see the earlier error.
        if (U_FAILURE(status)) {
            locale = icu::Locale::getRoot();
            status = U_ZERO_ERROR;
        }
    }
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    // The object stays usable with a null m_collation, and compare takes its fallback branch.
    if (U_FAILURE(status) || !collator)
        return;
    // Secondary strength tells accents apart but not case.
    collator->setStrength(icu::Collator::SECONDARY);
    m_collation = std::make_unique<Collation>(Collation{std::move(collator)});
}

TitleCollator::~TitleCollator() = default;
TitleCollator::TitleCollator(TitleCollator&&) noexcept = default;
TitleCollator& TitleCollator::operator=(TitleCollator&&) noexcept = default;

int TitleCollator::compare(std::string_view a, std::string_view b) const
{
    const ValidUtf8 left(a);
    const ValidUtf8 right(b);
    if (!m_collation) {
        // No collation data at all: case-folded code-point order, which at
        // least ignores case the same way everywhere.
        return unicode::lowercased(left.view()).compare(unicode::lowercased(right.view()));
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = m_collation->collator->compareUTF8(
        icu::StringPiece(left.view().data(), static_cast<std::int32_t>(left.view().size())),
        icu::StringPiece(right.view().data(), static_cast<std::int32_t>(right.view().size())), status);
    // An ICU error reports the two titles as equal, so a sort keeps going instead of failing.
    return U_SUCCESS(status) ? int(result) : 0;
}

} // namespace quillvane
