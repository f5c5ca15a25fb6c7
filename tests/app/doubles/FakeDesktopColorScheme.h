#pragma once

#include "platform/DesktopColorScheme.h"

namespace quillvane::testing {

// The desktop's light or dark preference, set by the test.
class FakeDesktopColorScheme final : public DesktopColorScheme
{
public:
    Scheme scheme() const override { return m_scheme; }

    void setScheme(Scheme scheme)
    {
        if (m_scheme != scheme) {
            m_scheme = scheme;
            emit schemeChanged();
        }
    }

private:
    Scheme m_scheme = Scheme::noPreference;
};

} // namespace quillvane::testing
