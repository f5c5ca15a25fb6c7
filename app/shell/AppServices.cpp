#include "shell/AppServices.h"

#include <QFile>

#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace quillvane {

namespace {

// A new vault file is private to the user from its first byte, whatever the
// umask; SQLite gives its journal file the same mode. An existing file is
// left as it is, and any error is left for the open to report.
void createPrivateFileIfMissing(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

} // namespace

AppServices::AppServices(const Config& config)
    : AppServices(openDatabase(config.databasePath))
{
}

AppServices::AppServices(OpenedDatabase opened)
    : m_startupFailure(std::move(opened.failure))
    , m_database(std::move(opened.database))
{
}

AppServices::OpenedDatabase AppServices::openDatabase(const QString& path)
{
    try {
        createPrivateFileIfMissing(path);
        return {AppDatabase::open(QFile::encodeName(path).toStdString()), std::nullopt};
    } catch (const std::exception& error) {
        // Not translated: the alert shows it as the system's own report.
        QString failure = QStringLiteral("Can't open the vault database at %1: %2")
                              .arg(path, QString::fromUtf8(error.what()));
        // If even an in-memory database cannot be made, nothing can run:
        // that exception reaches main().
        return {AppDatabase::inMemory(), std::move(failure)};
    }
}

} // namespace quillvane
