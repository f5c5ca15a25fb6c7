#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// A handful of table names, compared as SQLite does (ASCII case ignored).
// Observation keeps one per fetch (tables read) and one per transaction
// (tables changed); both stay tiny, so a flat vector beats a tree.
class TableSet
{
public:
    void insert(std::string_view table);
    void insert(const TableSet& other);
    bool contains(std::string_view table) const;
    bool intersects(const TableSet& other) const;
    bool empty() const noexcept { return m_names.empty(); }
    void clear() noexcept { m_names.clear(); }
    const std::vector<std::string>& names() const noexcept { return m_names; }

private:
    std::vector<std::string> m_names;
};

} // namespace quillvane
