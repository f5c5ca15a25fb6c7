#pragma once

#include "platform/IdleTimeSource.h"

#include <memory>
#include <optional>

namespace quillvane::testing {

// An idle-time source whose reading the test sets. The state is shared, so
// the test keeps a handle after handing the source to the code under test.
class FakeIdleTimeSource final : public IdleTimeSource
{
public:
    struct State
    {
        std::optional<double> seconds = 0.0; // none: unavailable
        int readings = 0;
    };

    explicit FakeIdleTimeSource(std::shared_ptr<State> state, QString name = QStringLiteral("Fake"))
        : m_state(std::move(state))
        , m_name(std::move(name))
    {
    }

    QString name() const override { return m_name; }
    std::optional<double> secondsSinceLastInput() override
    {
        ++m_state->readings;
        return m_state->seconds;
    }

private:
    std::shared_ptr<State> m_state;
    QString m_name;
};

} // namespace quillvane::testing
