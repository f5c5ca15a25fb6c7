/*
 * Checks where the database file goes: under XDG_DATA_HOME when set, otherwise under
 * HOME/.local/share. A folder it creates must have no group read and no other read or execute
 * access, while a folder that already exists keeps its permissions. productionPath only prepares
 * the folder and leaves the file uncreated. init saves HOME and XDG_DATA_HOME, and cleanup puts
 * them back after each test.
 */
#include "shell/AppDatabaseLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillvane;

class AppDatabaseLocationTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_savedHome = qgetenv("HOME");
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
    }

    void cleanup()
    {
        qputenv("HOME", m_savedHome);
        // qgetenv returns a null array when the variable was unset, which tells unset apart from
        // set to empty.
        if (m_savedDataHome.isNull()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", m_savedDataHome);
        }
    }

    void usesXdgDataHomeAndCreatesItPrivate()
    {
        const QString dataHome = m_root.filePath(QStringLiteral("xdg/data"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));

        const QString path = AppDatabaseLocation::productionPath();

        QCOMPARE(path, dataHome + QStringLiteral("/zem-secret.db"));
        QVERIFY(QFileInfo(dataHome).isDir());
        // Only group read, other read and other execute are masked and must be clear; the other
        // bits are not checked.
        QCOMPARE(QFileInfo(dataHome).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        // Only the location: the file itself is the database's to create.
        QVERIFY(!QFileInfo::exists(path));
    }

    void defaultsToLocalShareUnderHome()
    {
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(m_root.path()));

        const QString path = AppDatabaseLocation::productionPath();

        QCOMPARE(path, m_root.filePath(QStringLiteral(".local/share/zem-secret.db")));
        QVERIFY(QFileInfo(m_root.filePath(QStringLiteral(".local/share"))).isDir());
    }

    void leavesAnExistingDirectoryAlone()
    {
        const QString dataHome = m_root.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(dataHome));
        // Group and others may read and enter this folder, so a change made by pathIn would show
        // up.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
            | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dataHome, open));

        QCOMPARE(AppDatabaseLocation::pathIn(dataHome), dataHome + QStringLiteral("/zem-secret.db"));
        QCOMPARE(QFileInfo(dataHome).permissions(), open);
    }

private:
    // The member is created once for the whole test object, so each test works in its own
    // subfolder of it.
    QTemporaryDir m_root;
    QByteArray m_savedHome;
    QByteArray m_savedDataHome;
};

QTEST_GUILESS_MAIN(AppDatabaseLocationTest)
#include "AppDatabaseLocationTest.moc"
