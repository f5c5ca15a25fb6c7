#include "shell/AppDatabaseLocation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

#include <sys/stat.h>

namespace quillvane::AppDatabaseLocation {

namespace {

// Like QDir::mkpath, but every directory it creates is private to the user.
void createPrivateDirectories(const QString& directory)
{
    const QString absolute = QDir::cleanPath(QDir(directory).absolutePath());
    QString current;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current += QLatin1Char('/') + part;
        // EEXIST and every other error are ignored: the database open that
        // follows reports anything that really matters.
        (void)::mkdir(QFile::encodeName(current).constData(), S_IRWXU);
    }
}

} // namespace

QString pathIn(const QString& dataDirectory)
{
    createPrivateDirectories(dataDirectory);
    return QDir(dataDirectory).filePath(QLatin1String(fileName));
}

QString productionPath()
{
    const QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataDirectory.isEmpty()) {
        throw std::runtime_error("No user data directory could be determined (is HOME set?).");
    }
    return pathIn(dataDirectory);
}

} // namespace quillvane::AppDatabaseLocation
