/*
 * Names the table and key of a by-key update that changed no row. For table items and key k1 the
 * message reads: no row of items has the id k1.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace quillvane {

// An update by primary key matched no row.
class RecordNotFoundError : public std::runtime_error
{
public:
    RecordNotFoundError(std::string table, std::string key)
        : std::runtime_error("no row of " + table + " has the id " + key)
        , m_table(std::move(table))
        , m_key(std::move(key))
    {
    }

    const std::string& table() const noexcept { return m_table; }
    const std::string& key() const noexcept { return m_key; }

private:
    std::string m_table;
    std::string m_key;
};

} // namespace quillvane
