#pragma once

#include "platform/SessionEvents.h"

#include <set>

namespace quillvane::testing {

// Session events the test sends by hand (emit events.willSleep() etc.).
class FakeSessionEvents final : public SessionEvents
{
public:
    bool isAvailable(Source source) const override { return available.count(source) > 0; }

    std::set<Source> available{Source::sleep, Source::freedesktopScreenSaver};
};

} // namespace quillvane::testing
