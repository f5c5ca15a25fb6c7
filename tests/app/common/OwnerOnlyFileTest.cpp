/*
 * Tests writeOwnerOnlyFile(): the file ends with the given bytes and mode 0600 whatever the umask
 * and whatever file it replaces, and a failed write throws FileWriteError, leaving the earlier
 * file as it was. A failure part-way through is forced by lowering this process's file-size limit
 * with FileSizeLimit. Listing the folder, hidden entries included, checks that nothing is left
 * beside the target.
 */
#include "common/OwnerOnlyFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string_view>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text)
{
    // Views the text's characters as bytes without copying, so the span is valid only while the
    // viewed text lives.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

QStringList entriesOf(const QString& folder)
{
    // Hidden entries are included so a leftover whose name starts with a dot still appears;
    // sorting by name makes the list comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes to this process's files fail past `limit` bytes (EFBIG) while it
// lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // With SIGXFSZ ignored, an over-limit write fails with an error instead of ending the test
        // process; the old handler is kept for the destructor.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

class OwnerOnlyFileTest : public QObject
{
    Q_OBJECT

private slots:
    // 0600 whatever the umask and whatever the mode of the file replaced.
    void ownerOnlyWhateverWasThere_data()
    {
        QTest::addColumn<int>("earlierMode"); // -1: no earlier file
        QTest::newRow("new file") << -1;
        QTest::newRow("replacing a world-readable file") << 0644;
        QTest::newRow("replacing a read-only file") << 0444;
    }

    void ownerOnlyWhateverWasThere()
    {
        QFETCH(int, earlierMode);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral(".env"));
        if (earlierMode >= 0) {
            QVERIFY(writeBytes(path, "EARLIER=1\n"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(earlierMode)) == 0);
        }
        // With the umask at 0 nothing masks off group or other bits, so a 0600 result can only
        // come from writeOwnerOnlyFile itself.
        const mode_t savedMask = ::umask(0);
        writeOwnerOnlyFile(path, bytesOf("A=1\n"));
        ::umask(savedMask);

        QCOMPARE(readBytes(path), QByteArray("A=1\n"));
        QCOMPARE(modeOf(path), 0600u);
        QCOMPARE(entriesOf(folder.path()), QStringList{".env"});
    }

    // A write that fails half-way leaves the earlier file as it was and no
    // temporary file beside it.
    void failedWriteLeavesEarlierFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("codes.txt"));
        QVERIFY(writeBytes(path, "earlier"));
        {
            // The 32-byte text is over the 16-byte limit, so the write fails part-way; the limit
            // is restored when this block closes, before the checks below.
            FileSizeLimit limit(16);
            QVERIFY_THROWS_EXCEPTION(FileWriteError,
                                     writeOwnerOnlyFile(path, bytesOf("a text longer than sixteen bytes")));
        }
        QCOMPARE(readBytes(path), QByteArray("earlier"));
        QCOMPARE(entriesOf(folder.path()), QStringList{"codes.txt"});

        // A target in a folder that does not exist also throws FileWriteError, here with no size
        // limit in force.
        QVERIFY_THROWS_EXCEPTION(FileWriteError,
                                 writeOwnerOnlyFile(folder.filePath(QStringLiteral("missing/codes.txt")),
                                                    bytesOf("x")));
    }
};

QTEST_MAIN(OwnerOnlyFileTest)
#include "OwnerOnlyFileTest.moc"
