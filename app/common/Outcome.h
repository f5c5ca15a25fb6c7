#pragma once

#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

namespace quillvane {

// The result of work done on another thread: its value, or the exception it
// threw, carried back to the main thread to be looked at there.
template <typename T>
class Outcome
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    static Outcome success(Value value) { return Outcome(std::move(value)); }
    static Outcome failure(std::exception_ptr error) { return Outcome(std::move(error)); }

    // Runs `work` and keeps what it returned or threw.
    template <typename Work>
    static Outcome of(Work&& work)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                std::forward<Work>(work)();
                return success(std::monostate{});
            } else {
                return success(std::forward<Work>(work)());
            }
        } catch (...) {
            return failure(std::current_exception());
        }
    }

    bool succeeded() const noexcept { return m_state.index() == 0; }
    // Only when succeeded().
    Value& value() { return std::get<0>(m_state); }
    Value takeValue() { return std::move(std::get<0>(m_state)); }
    // Only when !succeeded().
    std::exception_ptr error() const { return std::get<1>(m_state); }
    // The value, or the work's exception thrown again.
    Value& valueOrThrow()
    {
        if (!succeeded()) {
            std::rethrow_exception(error());
        }
        return value();
    }

private:
    explicit Outcome(Value value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    explicit Outcome(std::exception_ptr error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    std::variant<Value, std::exception_ptr> m_state;
};

} // namespace quillvane
