#include "data/ItemSearch.h"

#include "data/Connection.h"
#include "data/RowMapping.h"
#include "data/Statement.h"

namespace quillvane {

namespace {
constexpr std::uint32_t noLink = 0xffff'ffff;
} // namespace

ItemSearch::ItemSearch(Connection& db, std::string_view search)
    : m_needle(m_folder.fold(search))
    , m_needleSpansFields(m_needle.find('\n') != std::string::npos)
    , m_linkSlots(64, LinkSlot{0, noLink, noLink})
{
    Statement projects = db.prepare("SELECT id, name FROM projects");
    while (projects.step())
        m_projectNames.emplace(projects.text(0), m_folder.fold(projects.textView(1)));

    // Tag names repeat across items: fold each distinct one once. Links stay
    // flat, chained per item, rather than one list allocated per item.
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> nameIndex;
    Statement links = db.prepare("SELECT it.item_id, t.name FROM item_tags it JOIN tags t ON t.id = it.tag_id");
    while (links.step()) {
        const std::string_view name = links.textView(1);
        auto found = nameIndex.find(name);
        if (found == nameIndex.end()) {
            found = nameIndex.emplace(std::string(name), std::uint32_t(m_tagNames.size())).first;
            m_tagNames.push_back(m_folder.fold(name));
        }
        addLink(links.textView(0), found->second);
    }
}

void ItemSearch::addLink(std::string_view itemId, std::uint32_t name)
{
    const auto index = std::uint32_t(m_links.size());
    m_links.push_back({std::uint32_t(m_linkItemIds.size()), std::uint32_t(itemId.size()), name, noLink});
    m_linkItemIds.append(itemId);

    const std::size_t hash = TextHash()(itemId);
    const std::size_t mask = m_linkSlots.size() - 1;
    std::size_t slot = hash & mask;
    while (m_linkSlots[slot].first != noLink && m_linkSlots[slot].hash != hash)
        slot = (slot + 1) & mask;
    LinkSlot& entry = m_linkSlots[slot];
    if (entry.first == noLink) {
        entry = {hash, index, index};
        if (++m_usedLinkSlots * 2 > m_linkSlots.size())
            growLinkSlots();
    } else {
        // Ids with equal hashes share a chain; matches() compares the ids.
        m_links[entry.last].next = index;
        entry.last = index;
    }
}

void ItemSearch::growLinkSlots()
{
    std::vector<LinkSlot> old(m_linkSlots.size() * 2, LinkSlot{0, noLink, noLink});
    old.swap(m_linkSlots);
    const std::size_t mask = m_linkSlots.size() - 1;
    for (const LinkSlot& entry : old) {
        if (entry.first == noLink)
            continue;
        std::size_t slot = entry.hash & mask;
        while (m_linkSlots[slot].first != noLink)
            slot = (slot + 1) & mask;
        m_linkSlots[slot] = entry;
    }
}

const ItemSearch::LinkSlot* ItemSearch::findLinks(std::size_t hash) const
{
    const std::size_t mask = m_linkSlots.size() - 1;
    for (std::size_t slot = hash & mask; m_linkSlots[slot].first != noLink; slot = (slot + 1) & mask)
        if (m_linkSlots[slot].hash == hash)
            return &m_linkSlots[slot];
    return nullptr;
}

// Calls visit(text, alreadyFolded) for each searched field in order until
// it returns true.
template <typename Visit>
bool ItemSearch::visitFields(const Statement& row, const ItemColumns& c, Visit visit)
{
    if (visit(row.textView(c.title), false))
        return true;
    for (const int column : {c.service, c.username, c.url})
        if (const auto value = row.optionalTextView(column); value && visit(*value, false))
            return true;
    if (const auto projectId = row.optionalTextView(c.projectId)) {
        const auto project = m_projectNames.find(*projectId);
        if (project != m_projectNames.end() && visit(project->second, true))
            return true;
    }
    const std::string_view itemId = row.textView(c.id);
    if (const LinkSlot* slot = findLinks(TextHash()(itemId))) {
        for (std::uint32_t i = slot->first; i != noLink; i = m_links[i].next) {
            const TagLink& link = m_links[i];
            if (std::string_view(m_linkItemIds).substr(link.itemIdOffset, link.itemIdLength) == itemId
                && visit(m_tagNames[link.name], true))
                return true;
        }
    }
    return false;
}

bool ItemSearch::matches(const Statement& row, const ItemColumns& columns)
{
    if (!m_needleSpansFields) {
        // Without a line feed the needle cannot span two fields, so fields
        // can be tested one by one, stopping at the first hit.
        return visitFields(row, columns, [&](std::string_view text, bool folded) {
            if (folded)
                return text.find(m_needle) != std::string_view::npos;
            m_text.clear();
            m_folder.appendFolded(m_text, text);
            return m_text.find(m_needle) != std::string::npos;
        });
    }
    // Folding commutes with joining (no case pair or mark spans a line
    // feed), so the joined text is built from folded parts.
    m_text.clear();
    bool first = true;
    visitFields(row, columns, [&](std::string_view text, bool folded) {
        if (!first)
            m_text.push_back('\n');
        first = false;
        if (folded)
            m_text.append(text);
        else
            m_folder.appendFolded(m_text, text);
        return false;
    });
    return m_text.find(m_needle) != std::string::npos;
}

} // namespace quillvane
