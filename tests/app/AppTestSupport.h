#pragma once

#include "shell/StartupAlert.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace quillvane::testing {

// Plays the user at the startup alert: records what was shown, and which
// windows were on screen at that moment.
class RecordingAlertPresenter : public StartupAlertPresenter
{
public:
    void present(const StartupAlert& alert) override
    {
        shown.push_back(alert);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                visibleWindows << widget->windowTitle();
            }
        }
    }

    std::vector<StartupAlert> shown;
    QStringList visibleWindows;
};

// Bytes that no SQLite version takes for a database (the header magic is
// wrong), longer than one page so the file is not read as empty.
inline QByteArray notADatabase()
{
    return QByteArray("This is a note, not a vault.\n").repeated(300);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user tables of an SQLite file, read with the C API directly so the
// check does not go through the code under test. Empty when unreadable.
inline QStringList tablesIn(const QString& path)
{
    QStringList tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                               &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return tables;
}

// The six tables of the vault schema.
inline const QStringList& vaultTables()
{
    static const QStringList tables{QStringLiteral("item_tags"), QStringLiteral("items"),
                                    QStringLiteral("projects"), QStringLiteral("secret_blobs"),
                                    QStringLiteral("settings"), QStringLiteral("tags")};
    return tables;
}

inline bool containsAll(const QStringList& haystack, const QStringList& needles)
{
    for (const QString& needle : needles) {
        if (!haystack.contains(needle)) {
            return false;
        }
    }
    return true;
}

} // namespace quillvane::testing
