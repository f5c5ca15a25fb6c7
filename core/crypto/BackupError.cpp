/*
 * Builds BackupError values. Each factory pairs a code with a version, and the constructor stores
 * both and makes the English what() text from them.
 */
#include "crypto/BackupError.h"

#include "crypto/BackupCrypto.h"

#include <string>

namespace quillvane {

namespace {

// Only unsupportedVersion uses the version. The short-passphrase message quotes
// minimumPassphraseLength, so the text follows the constant.
std::string messageFor(BackupError::Code code, std::int64_t version)
{
    switch (code) {
    case BackupError::Code::unsupportedVersion:
        return "This backup uses format version " + std::to_string(version) + ", which this app can't read.";
    case BackupError::Code::notABackupFile:
        return "That is not a Quillvane backup file.";
    case BackupError::Code::wrongPassphraseOrCorrupt:
        return "Wrong passphrase, or the file is damaged.";
    case BackupError::Code::passphraseTooShort:
        return "The passphrase must be at least " + std::to_string(BackupCrypto::minimumPassphraseLength)
            + " characters.";
    }
    // Reached only for a Code value outside the enumerators; what() is then empty.
    return {};
}

} // namespace

BackupError::BackupError(Code code, std::int64_t version)
    : std::runtime_error(messageFor(code, version))
    , m_code(code)
    , m_version(version)
{
}

BackupError BackupError::unsupportedVersion(std::int64_t version)
{
    return {Code::unsupportedVersion, version};
}

// Codes other than unsupportedVersion store version 0, so two errors with the same such code
// compare equal.
BackupError BackupError::notABackupFile()
{
    return {Code::notABackupFile, 0};
}

BackupError BackupError::wrongPassphraseOrCorrupt()
{
    return {Code::wrongPassphraseOrCorrupt, 0};
}

BackupError BackupError::passphraseTooShort()
{
    return {Code::passphraseTooShort, 0};
}

} // namespace quillvane
