#pragma once

#include "crypto/BackupError.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace quillvane {

// The one error a whole-vault export or import throws, whatever failed
// beneath it: the backup file (BackupError), its contents
// (BackupPayloadError), the database (DatabaseError), the sealer
// (CryptoError, TpmError, AuthenticationError...) or the user (a dismissed
// presence prompt, BackupCancelled). what() is the original's message,
// unchanged; the original stays reachable as the nested exception.
class BackupOperationError : public std::runtime_error, public std::nested_exception
{
public:
    // The exception that failed the operation.
    std::exception_ptr original() const noexcept { return nested_ptr(); }
    // The user stopped the operation (dismissed the prompt, or cancelled):
    // nothing to report.
    bool isUserCancellation() const;
    // The backup file's own error, whose code the application localises.
    std::optional<BackupError> backupError() const;

protected:
    // Wraps `current`, the exception being handled: only inside a catch block.
    explicit BackupOperationError(const std::exception& current);
};

class BackupExportError final : public BackupOperationError
{
public:
    explicit BackupExportError(const std::exception& current)
        : BackupOperationError(current)
    {
    }
};

class BackupImportError final : public BackupOperationError
{
public:
    explicit BackupImportError(const std::exception& current)
        : BackupOperationError(current)
    {
    }
};

} // namespace quillvane
