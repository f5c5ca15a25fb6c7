#pragma once

#include <memory>

namespace quillvane {

// A span of many seal and open calls during which a sealer may keep its
// per-operation setup (for the TPM: a connection with the key loaded and an
// encrypted session) instead of redoing it for every value. The batch ends
// when this object goes, or at end(). Batches only save work: whatever a
// sealer asks the user, it asks inside a batch exactly as outside one.
//
// Move-only. A default-constructed batch keeps nothing (the software
// sealer has nothing worth keeping).
class SealingBatch
{
public:
    // What a sealer keeps for one batch; released by its destructor.
    class Resource
    {
    public:
        virtual ~Resource() = default;
    };

    SealingBatch() noexcept = default;
    explicit SealingBatch(std::unique_ptr<Resource> resource) noexcept
        : m_resource(std::move(resource))
    {
    }

    // Ends the batch now instead of at destruction.
    void end() noexcept { m_resource.reset(); }

private:
    std::unique_ptr<Resource> m_resource;
};

} // namespace quillvane
