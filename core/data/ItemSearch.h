#pragma once

#include "data/TextFolder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillvane {

class Connection;
class Statement;
struct ItemColumns;

// The free-text filter of item lists. A row matches when the folded search
// text occurs in the folded line-feed-joined text of its title, service,
// username, url, project name and tag names (those present, in that
// order). Built once per fetch, inside its read: loads the project names
// and tag links and folds the needle once; then tests rows straight from
// the statement, so rows that do not match are never decoded.
class ItemSearch
{
public:
    // `search` must already be trimmed and not empty.
    ItemSearch(Connection& db, std::string_view search);

    bool matches(const Statement& row, const ItemColumns& columns);

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    };

    // One item_tags row, chained to the item's next one in row order.
    struct TagLink
    {
        std::uint32_t itemIdOffset;
        std::uint32_t itemIdLength;
        std::uint32_t name; // index into m_tagNames
        std::uint32_t next;
    };

    // Open addressing from the hash of an item id to its chain of links.
    struct LinkSlot
    {
        std::size_t hash;
        std::uint32_t first;
        std::uint32_t last;
    };

    void addLink(std::string_view itemId, std::uint32_t name);
    const LinkSlot* findLinks(std::size_t hash) const;
    void growLinkSlots();

    template <typename Visit>
    bool visitFields(const Statement& row, const ItemColumns& columns, Visit visit);

    TextFolder m_folder;
    std::string m_needle;
    bool m_needleSpansFields; // has a line feed, so may match across fields
    std::string m_text;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_projectNames; // id -> folded name
    std::vector<std::string> m_tagNames;                                                    // folded, distinct
    std::string m_linkItemIds; // all linked item ids, back to back
    std::vector<TagLink> m_links;
    std::vector<LinkSlot> m_linkSlots;
    std::size_t m_usedLinkSlots = 0;
};

} // namespace quillvane
