#pragma once

#include "platform/ApplicationActivity.h"

namespace quillvane::testing {

// The application comes to the front or leaves it when the test says so.
class FakeApplicationActivity final : public ApplicationActivity
{
public:
    bool isActive() const override { return m_active; }

    void setActive(bool active)
    {
        if (active != m_active) {
            m_active = active;
            emit activeChanged(active);
        }
    }

private:
    bool m_active = false;
};

} // namespace quillvane::testing
