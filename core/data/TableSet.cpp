/*
 * Keeps a small list of distinct table names, matched with ASCII case ignored, and answers
 * membership and overlap by linear scans.
 */
#include "data/TableSet.h"

#include <algorithm>

namespace quillvane {

namespace {

bool sameTable(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

void TableSet::insert(std::string_view table)
{
    // A name already present under other casing is not added, so the first spelling stays.
    if (!contains(table))
        m_names.emplace_back(table);
}

void TableSet::insert(const TableSet& other)
{
    for (const std::string& name : other.m_names)
        insert(name);
}

bool TableSet::contains(std::string_view table) const
{
    return std::any_of(m_names.begin(), m_names.end(), [&](const std::string& name) { return sameTable(name, table); });
}

bool TableSet::intersects(const TableSet& other) const
{
    // Each name here is checked against every name of the other set.
    return std::any_of(m_names.begin(), m_names.end(), [&](const std::string& name) { return other.contains(name); });
}

} // namespace quillvane
