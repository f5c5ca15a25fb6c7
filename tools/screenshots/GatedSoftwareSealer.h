#pragma once

#include "crypto/SoftwareSealer.h"

#include <atomic>

namespace quillvane::screenshots {

// The software sealer with a presence prompt the tour answers: while
// presence is withheld, every prompt is dismissed (the session stays
// locked, silently, as after a cancelled password prompt), so the lock
// screen and the locked tray panel can be shown without being unlocked
// behind the tour's back by the window or panel that asks on showing.
class GatedSoftwareSealer final : public SecretSealing
{
public:
    GatedSoftwareSealer();

    // Whether the next prompts confirm the user; any thread.
    void setPresent(bool present) { m_present = present; }

    SealedSecret seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info) override;
    SecretBytes open(const SealedSecret& sealed, std::span<const std::uint8_t> info) override;
    void beginAuthenticationSession() override;
    void endAuthenticationSession() noexcept override {}

private:
    SoftwareSealer m_sealer;
    std::atomic<bool> m_present{false};
};

} // namespace quillvane::screenshots
