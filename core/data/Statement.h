#pragma once

#include "models/Timestamp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillvane {

class Connection;
struct PreparedStatement;

// One prepared statement, borrowed from the connection's cache for as long
// as this object lives; only valid inside the read or write function that
// prepared it. bind(...) then `while (statement.step())` and the column
// readers. Readers of non-optional values throw DatabaseError
// (SQLITE_MISMATCH) on NULL or on text they cannot decode.
class Statement
{
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Resets the statement and binds every parameter, from 1. Accepts
    // std::string, std::string_view, const char*, integers, bool (0/1),
    // double, std::nullopt, std::optional of those, Timestamp (as the
    // database text form) and byte ranges (BLOB).
    template <typename... Args>
    Statement& bind(const Args&... args)
    {
        reset();
        checkArgumentCount(sizeof...(Args));
        int index = 0;
        (bindValue(++index, args), ...);
        return *this;
    }

    // Advances to the next row: true while there is one.
    bool step();
    // Steps until done, ignoring rows.
    void run();

    int columnCount() const;
    std::string_view columnName(int index) const;
    // Index of the result column with that name (ASCII case ignored);
    // throws DatabaseError when there is none.
    int columnIndex(std::string_view name) const;

    bool isNull(int index) const;
    std::string text(int index) const;
    // Valid until the next step or reset; avoids a copy in hot loops.
    std::string_view textView(int index) const;
    std::optional<std::string> optionalText(int index) const;
    // No value for NULL; otherwise as textView.
    std::optional<std::string_view> optionalTextView(int index) const;
    std::int64_t int64(int index) const;
    std::optional<std::int64_t> optionalInt64(int index) const;
    bool boolean(int index) const;
    double real(int index) const;
    Timestamp timestamp(int index) const;
    std::optional<Timestamp> optionalTimestamp(int index) const;
    std::vector<std::uint8_t> blob(int index) const;

    std::string_view sql() const;

    // Single-parameter binding, for callers that build argument lists at
    // run time. Indexes start at 1.
    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view value);
    void bindBlob(int index, std::span<const std::uint8_t> value);

    template <typename T>
    void bindValue(int index, const T& value);

    // Error for a column value that does not decode; names the column.
    [[noreturn]] void failColumn(int index, const std::string& problem) const;

private:
    friend class Connection;
    Statement(Connection& connection, PreparedStatement* cached, std::unique_ptr<PreparedStatement> owned);

    void reset();
    void checkArgumentCount(std::size_t count) const;
    void requireValue(int index) const;

    Connection* m_connection;
    PreparedStatement* m_prepared;
    std::unique_ptr<PreparedStatement> m_owned; // set when the cached copy was already borrowed
    bool m_started = false;
};

namespace detail {
template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};
template <typename>
inline constexpr bool alwaysFalse = false;
} // namespace detail

template <typename T>
void Statement::bindValue(int index, const T& value)
{
    if constexpr (detail::IsOptional<T>::value) {
        if (value)
            bindValue(index, *value);
        else
            bindNull(index);
    } else if constexpr (std::is_same_v<T, std::nullopt_t> || std::is_same_v<T, std::nullptr_t>) {
        bindNull(index);
    } else if constexpr (std::is_same_v<T, bool>) {
        bindInt64(index, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        bindInt64(index, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        bindDouble(index, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, Timestamp>) {
        bindText(index, formatDatabaseTimestamp(value));
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (value)
            bindText(index, std::string_view(value));
        else
            bindNull(index);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        bindText(index, std::string_view(value));
    } else if constexpr (std::is_convertible_v<const T&, std::span<const std::uint8_t>>) {
        bindBlob(index, std::span<const std::uint8_t>(value));
    } else {
        static_assert(detail::alwaysFalse<T>, "this type cannot be bound to a statement");
    }
}

} // namespace quillvane
