/*
 * Writes a secret file atomically. A temporary file beside the target is made by mkostemp, forced
 * to 0600, filled, synced, closed and renamed over the target, and then the folder is synced. Each
 * failing step throws FileWriteError with strerror's text, and the temporary file's destructor
 * unlinks it unless it was renamed.
 */
#include "common/OwnerOnlyFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillvane {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The open temporary file; removed again unless it was renamed into place.
class TemporaryFile
{
public:
    explicit TemporaryFile(QByteArray pattern)
        : m_path(std::move(pattern))
    {
        // mkostemp creates the file 0600 with O_EXCL, so it is never opened
        // by anyone else before it holds our bytes.
        m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
        // When mkostemp fails, m_created stays false and m_fd is -1, so the destructor neither
        // closes nor unlinks anything.
        m_created = m_fd >= 0;
    }
    ~TemporaryFile()
    {
        close();
        if (m_created && !m_renamed) {
            ::unlink(m_path.constData());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return m_created; }
    int fd() const { return m_fd; }
    const QByteArray& path() const { return m_path; }
    bool close()
    {
        // An already closed descriptor counts as success, so the destructor's close after an
        // explicit close does nothing.
        if (m_fd < 0) {
            return true;
        }
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0;
    }
    void markRenamed() { m_renamed = true; }

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_created = false;
    bool m_renamed = false;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short write moves past what was written: for 10 bytes with write returning 4, the loop
        // runs again with the last 6.
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

} // namespace

void writeOwnerOnlyFile(const QString& path, std::span<const std::uint8_t> bytes)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    // The temporary file is kept in the target's folder so the rename stays within one filesystem;
    // for /a/b.env the pattern is /a/.b.env.XXXXXX, and mkostemp fills in the X's.
    TemporaryFile temporary(folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX");
    if (!temporary.isOpen()) {
        throw FileWriteError(path, systemReason(errno));
    }
    // mkostemp's mode is 0600 less the umask; say it outright.
    if (::fchmod(temporary.fd(), S_IRUSR | S_IWUSR) != 0 || !writeAll(temporary.fd(), bytes)
        || ::fsync(temporary.fd()) != 0) {
        throw FileWriteError(path, systemReason(errno));
    }
    if (!temporary.close() || ::rename(temporary.path().constData(), target.constData()) != 0) {
        throw FileWriteError(path, systemReason(errno));
    }
    // From here the temporary path names the target, so the destructor must not unlink it.
    temporary.markRenamed();
    // The rename itself reaches the disk with the folder's entry.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace quillvane
