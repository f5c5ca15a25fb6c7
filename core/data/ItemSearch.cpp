#include "data/ItemSearch.h"

#include "data/Connection.h"
#include "data/RowMapping.h"
#include "data/Statement.h"

#include <cstring>

namespace quillvane {

namespace {
constexpr std::uint32_t noLink = 0xffff'ffff;
constexpr std::size_t firstSlotCount = 1024; // grows at half full
} // namespace

std::size_t ItemSearch::TextHash::operator()(std::string_view text) const noexcept
{
    // Multiply-xor over 8-byte words (the last one overlapping): item ids
    // are 36 characters of UUID, tag names short. Not for hostile input,
    // but spread enough for open addressing on the low bits.
    constexpr std::uint64_t multiplier = 0x9E37'79B9'7F4A'7C15;
    const char* data = text.data();
    const std::size_t size = text.size();
    auto load = [](const char* at, auto word) {
        std::memcpy(&word, at, sizeof word);
        return std::uint64_t(word);
    };
    std::uint64_t hash = size * multiplier;
    auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 32;
    };
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            mix(load(data + i, std::uint64_t()));
        mix(load(data + size - 8, std::uint64_t()));
    } else if (size >= 4) {
        mix(load(data, std::uint32_t()) | load(data + size - 4, std::uint32_t()) << 32);
    } else if (size > 0) {
        mix(std::uint64_t(std::uint8_t(data[0])) | std::uint64_t(std::uint8_t(data[size / 2])) << 8
            | std::uint64_t(std::uint8_t(data[size - 1])) << 16);
    }
    hash *= 0xBF58'476D'1CE4'E5B9;
    return std::size_t(hash ^ (hash >> 31));
}

ItemSearch::TextNumbers::TextNumbers()
    : m_slots(firstSlotCount, none)
{
    m_keys.reserve(firstSlotCount / 2);
}

// The slot holding `text`, or the empty one where it would go.
std::size_t ItemSearch::TextNumbers::slotOf(std::string_view text, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t number = m_slots[slot];
        if (number == none || (m_keys[number].hash == hash && this->text(number) == text))
            return slot;
    }
}

std::uint32_t ItemSearch::TextNumbers::add(std::string_view text)
{
    const auto hash = std::uint32_t(TextHash()(text));
    const std::size_t slot = slotOf(text, hash);
    if (m_slots[slot] != none)
        return m_slots[slot];
    const auto number = std::uint32_t(m_keys.size());
    m_slots[slot] = number;
    m_keys.push_back({hash, std::uint32_t(m_texts.size()), std::uint32_t(text.size())});
    m_texts.append(text);
    if (m_keys.size() * 2 > m_slots.size())
        grow();
    return number;
}

std::uint32_t ItemSearch::TextNumbers::find(std::string_view text) const
{
    return m_slots[slotOf(text, std::uint32_t(TextHash()(text)))];
}

void ItemSearch::TextNumbers::grow()
{
    m_slots.assign(m_slots.size() * 2, none);
    const std::size_t mask = m_slots.size() - 1;
    for (std::uint32_t number = 0; number < m_keys.size(); ++number) {
        std::size_t slot = m_keys[number].hash & mask;
        while (m_slots[slot] != none)
            slot = (slot + 1) & mask;
        m_slots[slot] = number;
    }
}

ItemSearch::ItemSearch(Connection& db, std::string_view search)
    : m_needle(m_folder.fold(search))
    , m_needleSpansFields(m_needle.find('\n') != std::string::npos)
{
    Statement projects = db.prepare("SELECT id, name FROM projects");
    while (projects.step())
        m_projectNames.emplace(projects.text(0), m_folder.fold(projects.textView(1)));

    // Tag names repeat across items: fold each distinct one once. Links stay
    // flat, chained per item, rather than one list allocated per item.
    m_links.reserve(firstSlotCount);
    m_chains.reserve(firstSlotCount / 2);
    Statement links = db.prepare("SELECT it.item_id, t.name FROM item_tags it JOIN tags t ON t.id = it.tag_id");
    while (links.step())
        addLink(links.textView(0), links.textView(1));
}

void ItemSearch::addLink(std::string_view itemId, std::string_view name)
{
    const std::uint32_t nameNumber = m_tagNameNumbers.add(name);
    if (nameNumber == m_tagNames.size())
        m_tagNames.push_back(m_folder.fold(name));

    const auto index = std::uint32_t(m_links.size());
    m_links.push_back({nameNumber, noLink});
    if (m_lastItem == TextNumbers::none || m_itemNumbers.text(m_lastItem) != itemId) {
        m_lastItem = m_itemNumbers.add(itemId);
        if (m_lastItem == m_chains.size()) {
            m_chains.push_back({index, index});
            return;
        }
    }
    LinkChain& chain = m_chains[m_lastItem];
    m_links[chain.last].next = index;
    chain.last = index;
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
    if (const std::uint32_t item = m_itemNumbers.find(row.textView(c.id)); item != TextNumbers::none)
        for (std::uint32_t i = m_chains[item].first; i != noLink; i = m_links[i].next)
            if (visit(m_tagNames[m_links[i].name], true))
                return true;
    return false;
}

bool ItemSearch::matches(const Statement& row, const ItemColumns& columns)
{
    if (!m_needleSpansFields) {
        // Without a line feed the needle cannot span two fields, so fields
        // can be tested one by one, stopping at the first hit.
        return visitFields(row, columns, [&](std::string_view text, bool folded) {
            return folded ? text.find(m_needle) != std::string_view::npos : m_folder.foldedContains(text, m_needle);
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
