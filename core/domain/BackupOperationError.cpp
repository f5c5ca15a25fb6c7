/*
 * Carries the message of whatever failed a backup operation, and the exception itself: the
 * nested_exception base, default-constructed here, captures the exception being handled, and both
 * queries rethrow it to classify it.
 */
#include "domain/BackupOperationError.h"

#include "crypto/UserCancellation.h"

namespace quillvane {

BackupOperationError::BackupOperationError(const std::exception& current)
    : std::runtime_error(current.what())
{
}

bool BackupOperationError::isUserCancellation() const
{
    return quillvane::isUserCancellation(original());
}

std::optional<BackupError> BackupOperationError::backupError() const
{
    if (!original())
        return std::nullopt;
    try {
        // Rethrowing is the only way to test the stored exception's type; anything other than a
        // BackupError yields no value.
        std::rethrow_exception(original());
    } catch (const BackupError& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace quillvane
