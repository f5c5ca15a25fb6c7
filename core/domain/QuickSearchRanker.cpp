#include "domain/QuickSearchRanker.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <algorithm>
#include <functional>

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
// title in collation order.
class RecentFirst
{
public:
    explicit RecentFirst(const TitleCollator& titles)
        : m_titles(titles)
    {
    }

    bool operator()(const SecretItem& a, const SecretItem& b) const
    {
        if (a.lastUsedAt && b.lastUsedAt && *a.lastUsedAt != *b.lastUsedAt)
            return *a.lastUsedAt > *b.lastUsedAt;
        if (a.lastUsedAt.has_value() != b.lastUsedAt.has_value())
            return a.lastUsedAt.has_value();
        return m_titles.lessThan(a.title, b.title);
    }

private:
    const TitleCollator& m_titles;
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
                                                std::size_t limit, const TitleCollator& titles)
{
    if (limit == 0)
        return {};
    const std::string q = normalizedQuery(query);
    const RecentFirst recentFirst(titles);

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
