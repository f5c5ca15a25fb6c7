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
    // Cheaper than std::hash for the short ids and names hashed here.
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };

    // Numbers distinct texts 0, 1, ... in order of arrival; keeps them back
    // to back in one buffer and finds them by open addressing. Compact,
    // since a fetch fills one for every linked item.
    class TextNumbers
    {
    public:
        static constexpr std::uint32_t none = 0xffff'ffff;

        TextNumbers();
        // The number of `text`, given it now if it had none.
        std::uint32_t add(std::string_view text);
        std::uint32_t find(std::string_view text) const; // or none
        std::string_view text(std::uint32_t number) const
        {
            return std::string_view(m_texts).substr(m_keys[number].offset, m_keys[number].length);
        }

    private:
        struct Key
        {
            std::uint32_t hash;
            std::uint32_t offset;
            std::uint32_t length;
        };
        std::size_t slotOf(std::string_view text, std::uint32_t hash) const;
        void grow();

        std::string m_texts;
        std::vector<Key> m_keys;
        std::vector<std::uint32_t> m_slots; // numbers, or none
    };

    // One item_tags row, chained to the item's next one in row order.
    struct TagLink
    {
        std::uint32_t name; // a number of m_tagNameNumbers
        std::uint32_t next;
    };

    // The links of one linked item, by its number in m_itemNumbers.
    struct LinkChain
    {
        std::uint32_t first;
        std::uint32_t last;
    };

    void addLink(std::string_view itemId, std::string_view name);

    template <typename Visit>
    bool visitFields(const Statement& row, const ItemColumns& columns, Visit visit);

    TextFolder m_folder;
    std::string m_needle;
    bool m_needleSpansFields; // has a line feed, so may match across fields
    std::string m_text;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_projectNames; // id -> folded name
    TextNumbers m_tagNameNumbers;
    std::vector<std::string> m_tagNames; // folded, by number
    TextNumbers m_itemNumbers;
    std::vector<LinkChain> m_chains; // by item number
    std::vector<TagLink> m_links;
    std::uint32_t m_lastItem = TextNumbers::none; // an item's links tend to be adjacent
};

} // namespace quillvane
