#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>

namespace quillvane {

// A file that could not be written: where, and the system's reason.
class FileWriteError : public std::runtime_error
{
public:
    FileWriteError(const QString& path, const QString& reason)
        : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString())
        , path(path)
        , reason(reason)
    {
    }

    QString path;
    QString reason;
};

// Writes `bytes` to `path` readable and writable by its owner only (0600),
// atomically: the bytes go to a temporary file next to it, created 0600
// (never wider, whatever the umask), flushed to disk and then renamed over
// `path`. Until that rename an earlier file at `path` stays exactly as it
// was; after a failure the temporary file is removed. QSaveFile is not used
// because it creates its temporary file with the umask's mode and narrows
// it only afterwards, so another user could open it in between. For plain
// exports of secrets (.env files, recovery-code lists). Throws
// FileWriteError.
void writeOwnerOnlyFile(const QString& path, std::span<const std::uint8_t> bytes);

} // namespace quillvane
