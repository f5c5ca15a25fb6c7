#pragma once

#include "models/SecretItem.h"
#include "models/TitleCollator.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// Orders the quick-search panel's candidates: best title match first, then
// the most recently used. Only the title, service, user name and URL are
// matched; nothing secret is.
struct QuickSearchRanker
{
    QuickSearchRanker() = delete;

    // At most `limit` items. An empty (or whitespace-only) query gives the
    // most recently used items; otherwise items that do not match are
    // dropped. Titles that tie are ordered by `titles` (the interface
    // language's collation; the root collation by default).
    static std::vector<SecretItem> rank(std::vector<SecretItem> items, std::string_view query, std::size_t limit,
                                        const TitleCollator& titles = TitleCollator());

    // Trimmed of horizontal whitespace, lower-cased, composed.
    static std::string normalizedQuery(std::string_view query);

    // 4: the title starts with q; 3: a word of it does; 2: it contains q;
    // 1: the service, user name or URL contains q; else 0. `q` is a
    // normalised, non-empty query.
    static int score(const SecretItem& item, std::string_view q);
};

} // namespace quillvane
