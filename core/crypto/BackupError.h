#pragma once

#include <cstdint>
#include <stdexcept>

namespace quillvane {

// Why a backup file could not be written or read. what() is the English
// message; the application shows its localised form by code().
class BackupError : public std::runtime_error
{
public:
    enum class Code {
        unsupportedVersion,       // version() holds the file's version
        notABackupFile,
        wrongPassphraseOrCorrupt, // the two cannot be told apart, by design
        passphraseTooShort,
    };

    static BackupError unsupportedVersion(std::int64_t version);
    static BackupError notABackupFile();
    static BackupError wrongPassphraseOrCorrupt();
    static BackupError passphraseTooShort();

    Code code() const noexcept { return m_code; }
    // The file's format version; only meaningful for unsupportedVersion.
    std::int64_t version() const noexcept { return m_version; }

    bool operator==(const BackupError& other) const noexcept
    {
        return m_code == other.m_code && m_version == other.m_version;
    }

private:
    BackupError(Code code, std::int64_t version);

    Code m_code;
    std::int64_t m_version;
};

} // namespace quillvane
