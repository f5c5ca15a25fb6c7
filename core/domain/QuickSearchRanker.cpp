#include "domain/QuickSearchRanker.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quillvane {

namespace {

// Lower-cased and composed, so canonically equivalent texts match.
std::string folded(std::string_view text)
{
    const ValidUtf8 input(text);
    return unicode::composed(unicode::lowercased(input.view()));
}

bool startsWith(std::string_view text, std::string_view q)
{
    return unicode::matchesWholeCharactersAt(text, q, 0);
}

bool contains(std::string_view text, std::string_view q)
{
    for (std::size_t at = text.find(q); at != std::string_view::npos; at = text.find(q, at + 1))
        if (unicode::matchesWholeCharactersAt(text, q, at))
            return true;
    return false;
}

bool someWordStartsWith(std::string_view title, std::string_view q)
{
    std::size_t start = 0;
    while (start < title.size()) {
        const std::size_t space = std::min(title.find(' ', start), title.size());
        if (space > start && startsWith(title.substr(start, space - start), q))
            return true;
        start = space + 1;
    }
    return false;
}

int scoreFolded(const SecretItem& item, std::string_view foldedTitle, std::string_view q)
{
    if (startsWith(foldedTitle, q))
        return 4;
    if (someWordStartsWith(foldedTitle, q))
        return 3;
    if (contains(foldedTitle, q))
        return 2;
    for (const auto* field : {&item.service, &item.username, &item.url})
        if (*field && contains(folded(**field), q))
            return 1;
    return 0;
}

// The tie-break: more recent use first, used before never used, then the
// title in the user's locale ignoring case.
class RecentFirst
{
public:
    RecentFirst()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(icu::Collator::createInstance(icu::Locale::getDefault(), status));
        if (U_FAILURE(status)) {
            m_collator.reset();
            return;
        }
        // Secondary strength tells accents apart but not case.
        m_collator->setStrength(icu::Collator::SECONDARY);
    }

    bool operator()(const SecretItem& a, const SecretItem& b) const
    {
        if (a.lastUsedAt && b.lastUsedAt && *a.lastUsedAt != *b.lastUsedAt)
            return *a.lastUsedAt > *b.lastUsedAt;
        if (a.lastUsedAt.has_value() != b.lastUsedAt.has_value())
            return a.lastUsedAt.has_value();
        return titleAscending(a.title, b.title);
    }

private:
    bool titleAscending(const std::string& a, const std::string& b) const
    {
        if (!m_collator)
            return folded(a) < folded(b);
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = m_collator->compareUTF8(
            icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
        return U_SUCCESS(status) && result == UCOL_LESS;
    }

    std::unique_ptr<icu::Collator> m_collator;
};

} // namespace

std::string QuickSearchRanker::normalizedQuery(std::string_view query)
{
    const ValidUtf8 input(query);
    return folded(unicode::trimWhitespace(input.view()));
}

int QuickSearchRanker::score(const SecretItem& item, std::string_view q)
{
    return scoreFolded(item, folded(item.title), q);
}

std::vector<SecretItem> QuickSearchRanker::rank(std::vector<SecretItem> items, std::string_view query,
                                                std::size_t limit)
{
    if (limit == 0)
        return {};
    const std::string q = normalizedQuery(query);
    const RecentFirst recentFirst;

    if (q.empty()) {
        std::stable_sort(items.begin(), items.end(), std::cref(recentFirst));
    } else {
        std::vector<std::pair<int, SecretItem>> scored;
        scored.reserve(items.size());
        for (SecretItem& item : items)
            if (const int s = score(item, q); s > 0)
                scored.emplace_back(s, std::move(item));
        std::stable_sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return recentFirst(a.second, b.second);
        });
        items.clear();
        for (auto& [s, item] : scored)
            items.push_back(std::move(item));
    }
    if (items.size() > limit)
        items.resize(limit);
    return items;
}

} // namespace quillvane
