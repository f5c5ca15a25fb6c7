#include "domain/QuickSearchRanker.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <algorithm>

namespace quillvane {

namespace {

// Lower-cased and composed, so canonically equivalent texts match. Most
// titles are ASCII, whose folding is plain ASCII lower-casing: that path
// skips ICU, which would cost more than the rest of the scoring.
std::string folded(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string lower(text);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return lower;
    }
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

    // Negative when `a` goes first, positive when `b` does, 0 for a tie.
    int compare(const SecretItem& a, const SecretItem& b) const
    {
        if (a.lastUsedAt && b.lastUsedAt && *a.lastUsedAt != *b.lastUsedAt)
            return *a.lastUsedAt > *b.lastUsedAt ? -1 : 1;
        if (a.lastUsedAt.has_value() != b.lastUsedAt.has_value())
            return a.lastUsedAt.has_value() ? -1 : 1;
        return m_titles.compare(a.title, b.title);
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

    // The candidates by position; only the best `limit` of them are put in
    // order and moved, so a broad query over a large vault costs about one
    // pass over the items rather than a full sort of them.
    struct Candidate
    {
        int score;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int s = q.empty() ? 0 : score(items[i], q);
        if (q.empty() || s > 0)
            candidates.push_back({s, i});
    }
    // Items the order cannot tell apart keep their input order, as in a
    // stable sort.
    const auto better = [&](const Candidate& a, const Candidate& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (const int order = recentFirst.compare(items[a.index], items[b.index]); order != 0)
            return order < 0;
        return a.index < b.index;
    };
    const std::size_t count = std::min(limit, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(),
                      better);

    std::vector<SecretItem> ranked;
    ranked.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        ranked.push_back(std::move(items[candidates[i].index]));
    return ranked;
}

} // namespace quillvane
