// The real `quillvane` binary, driven from the keyboard as a user would
// drive it, over the real stack: its own Xvfb, the try-out profile
// (scripts/tryout-env.sh: a software TPM, a private session bus with
// gnome-keyring) and a private system bus with polkitd. The binary runs as
// a test user whom a rules file lets through or refuses, as the test
// decides, since polkit always lets root through. What the test checks it
// reads from outside: the vault database, the X clipboard (xclip), the
// windows on the screen (xdotool) and the presence checks polkit answered.
//
// The slots run in order over one running application, each going on from
// where the one before left it.

#include "data/AppDatabase.h"
#include "data/SettingsRepository.h"
#include "support/ChildProcess.h"
#include "support/PolkitRig.h"
#include "support/TemporaryDirectory.h"
#include "support/Xvfb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

constexpr const char* user = PolkitRig::yesUser;
constexpr int clipboardSeconds = 15;
// Window titles, which Qt follows with " — Quillvane" (matched as a prefix:
// xdotool does not see that part as written).
const QString mainWindowTitle = QStringLiteral("try-out: software TPM");

// Tab stops from the item list to the detail pane's controls of an API key
// with an expiry and nothing but its key sealed: the New Item button and
// its menu, Favorite, Edit, Move to Trash, Mark as Rotated, then the key's
// reveal and copy buttons, then Rotate Key….
constexpr int tabsToReveal = 7;
constexpr int tabsToRotate = 9;

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// One text value from the vault database, read past the application (NULL
// and no row alike give nothing).
std::optional<QString> queryText(const QString& database, const QString& sql, const QString& parameter)
{
    std::optional<QString> result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        const QByteArray bound = parameter.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
                result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const auto why = PolkitRig::whyUnavailable()) {
            QSKIP(why->c_str());
        }
        for (const char* program : {"xdotool", "xclip", "Xvfb", "swtpm", "gnome-keyring-daemon", "runuser"}) {
            try {
                findProgram(program);
            } catch (const std::exception& error) {
                QSKIP(error.what());
            }
        }
        m_dir = std::make_unique<TemporaryDirectory>("quillvane-end-to-end");
        const auto& dir = m_dir->path();
        ::chmod(dir.c_str(), 0755); // the test user runs the application from here

        // polkitd asks this rule for the test user's every check: it logs
        // the check and answers what the test last wrote.
        m_answer = dir / "polkit-answer";
        m_checks = dir / "polkit-checks";
        setAnswer(false);
        std::ofstream(m_checks).flush();
        ::chmod(m_checks.c_str(), 0666); // written by polkitd's own user
        m_rig = std::make_unique<PolkitRig>(dir, QUILLVANE_POLKIT_ACTION_FILE, rules());
        m_xvfb = std::make_unique<Xvfb>(dir, "1280x800x24");

        // The build tree may sit where the test user cannot go.
        m_binary = dir / "quillvane";
        m_script = dir / "tryout-env.sh";
        std::filesystem::copy_file(QUILLVANE_BINARY, m_binary);
        std::filesystem::copy_file(QUILLVANE_TRYOUT_SCRIPT, m_script);
        for (const auto& file : {m_binary, m_script}) {
            std::filesystem::permissions(file, std::filesystem::perms(0755));
        }
        prepareProfile();
        launch();
    }

    void cleanupTestCase()
    {
        if (m_app) {
            // The application first, by its pid: the profile's script then
            // stops its TPM and buses and ends.
            if (const auto pid = applicationPid()) {
                ::kill(*pid, SIGTERM);
            }
            QElapsedTimer waited;
            waited.start();
            while (m_app->isRunning() && waited.elapsed() < 15000) {
                QTest::qWait(50);
            }
            m_app.reset();
        }
        m_xvfb.reset();
        m_rig.reset();
        m_dir.reset();
    }

    // polkit says yes unless a slot says otherwise.
    void init() { setAnswer(true); }

    // The first failure shows what the application and its profile said.
    void cleanup()
    {
        if (QTest::currentTestFailed() && !m_logShown) {
            m_logShown = true;
            QFile log(fromPath(m_dir->path() / "application.log"));
            if (log.open(QIODevice::ReadOnly)) {
                qWarning("application log:\n%s", log.readAll().right(8192).constData());
            }
        }
    }

    // The window opens on the lock screen, which asks at once when the
    // window comes to the front: a refusal leaves it locked; Return asks
    // again.
    void lockScreenUnlocksOnlyWhenPolkitSaysYes()
    {
        setAnswer(false);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow() != 0, 30000);
        focusMainWindow();
        QTRY_COMPARE_WITH_TIMEOUT(checksAsked(), 1, 15000);
        // An unlock failure is told on the lock screen, not in an alert.
        QVERIFY(!showsWindow(alertTitle));

        setAnswer(true);
        keys({"Return"});
        QTRY_COMPARE_WITH_TIMEOUT(checksAsked(), 2, 15000);
    }

    void createsAnApiKeyThroughTheForm()
    {
        keys({"ctrl+n"});
        QTRY_VERIFY_WITH_TIMEOUT(showsWindow(QStringLiteral("New Item")), 10000);
        focus(QStringLiteral("New Item"));
        keys({"Return"}); // the first tile, API Key, has the focus
        QTRY_VERIFY_WITH_TIMEOUT(showsWindow(QStringLiteral("API Key")), 10000);
        focus(QStringLiteral("API Key"));
        type(title);
        keys({"Tab", "Tab", "Tab", "Tab", "Tab"}); // Service, URL, Environment, Account ID, Key
        type(m_value);
        keys({"Return"});

        QTRY_VERIFY_WITH_TIMEOUT(!showsWindow(QStringLiteral("API Key")), 15000);
        QTRY_VERIFY2_WITH_TIMEOUT(itemColumn(QStringLiteral("id")).has_value(),
                                  qPrintable(QStringLiteral("items: %1").arg(allTitles())), 10000);
        QCOMPARE(sealedValues(), QStringLiteral("1"));
        QCOMPARE(checksAsked(), 2); // sealing asks nobody
    }

    void revealsAndCopiesTheKey()
    {
        QVERIFY(!itemColumn(QStringLiteral("last_used_at")));
        selectTheItem();
        tabs(tabsToReveal);
        keys({"space"});
        // Revealing opened the value (after polkit's yes) and stamped it.
        QTRY_VERIFY_WITH_TIMEOUT(itemColumn(QStringLiteral("last_used_at")).has_value(), 15000);
        QCOMPARE(checksAsked(), 3);
        QVERIFY(!showsWindow(alertTitle));

        focusList();
        keys({"ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), m_value, 15000);
        QElapsedTimer sinceCopy;
        sinceCopy.start();
        QCOMPARE(checksAsked(), 4);
        // Marked for clipboard managers to keep out of their history.
        QVERIFY(clipboardTargets().contains(QStringLiteral("x-kde-passwordManagerHint")));

        QTRY_VERIFY_WITH_TIMEOUT(clipboard().isEmpty(), (clipboardSeconds + 10) * 1000);
        QVERIFY2(sinceCopy.elapsed() >= (clipboardSeconds - 2) * 1000,
                 qPrintable(QStringLiteral("cleared after %1 ms").arg(sinceCopy.elapsed())));
    }

    // polkit says no: nothing is opened, so nothing is shown or copied and
    // the item is not stamped; a refusal ("Authentication failed."), unlike
    // a cancelled prompt, is told in the alert.
    void refusedPresenceRevealsAndCopiesNothing()
    {
        setAnswer(false);
        const auto lastUsed = itemColumn(QStringLiteral("last_used_at"));
        selectTheItem();
        tabs(tabsToReveal);
        keys({"space"});
        QTRY_COMPARE_WITH_TIMEOUT(checksAsked(), 5, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(showsWindow(alertTitle), 10000);
        QVERIFY(dismissAlert());

        focusList();
        keys({"ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(checksAsked(), 6, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(showsWindow(alertTitle), 10000);
        QVERIFY(clipboard().isEmpty());
        QVERIFY(dismissAlert());
        QCOMPARE(itemColumn(QStringLiteral("last_used_at")), lastUsed);
    }

    void rotatesTrashesAndRestores()
    {
        selectTheItem();
        tabs(tabsToRotate);
        keys({"space"});
        QTRY_VERIFY_WITH_TIMEOUT(showsWindow(QStringLiteral("Rotate Key")), 10000);
        const QString rotated = m_value + QStringLiteral("-rotated");
        focus(QStringLiteral("Rotate Key"));
        type(rotated);
        keys({"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!showsWindow(QStringLiteral("Rotate Key")), 10000);
        // The old value went to the history.
        QTRY_COMPARE_WITH_TIMEOUT(sealedValues(), QStringLiteral("2"), 10000);
        selectTheItem();
        keys({"ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), rotated, 15000);

        keys({"Delete"});
        QTRY_VERIFY_WITH_TIMEOUT(itemColumn(QStringLiteral("deleted_at")).has_value(), 10000);
        selectTheItem("ctrl+5"); // the Trash
        keys({"Menu"});
        keys({"Down", "Return"}); // Restore, the first entry of the Trash's menu
        QTRY_VERIFY_WITH_TIMEOUT(!itemColumn(QStringLiteral("deleted_at")).has_value(), 10000);
    }

    // Locking while a value is revealed, the edit form is open and the key
    // is on the clipboard: the form closes, the copy goes, and the next
    // Return is the lock screen's unlock.
    void lockingClosesTheFormAndClearsTheCopy()
    {
        selectTheItem();
        keys({"ctrl+c"});
        QTRY_VERIFY_WITH_TIMEOUT(!clipboard().isEmpty(), 15000);
        selectTheItem();
        tabs(tabsToReveal);
        const int before = checksAsked();
        keys({"space"});
        QTRY_COMPARE_WITH_TIMEOUT(checksAsked(), before + 1, 15000);
        keys({"ctrl+e"});
        QTRY_VERIFY_WITH_TIMEOUT(showsWindow(QStringLiteral("API Key")), 10000);

        focus(QStringLiteral("API Key"));
        keys({"ctrl+l"}); // into the form: the command works from every window
        QTRY_VERIFY_WITH_TIMEOUT(!showsWindow(QStringLiteral("API Key")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(clipboard().isEmpty(), 10000);

        focusMainWindow();
        keys({"Return"});
        QTRY_COMPARE_WITH_TIMEOUT(checksAsked(), before + 2, 15000);
    }

private:
    // Typed with xdotool, so only characters of the server's keymap: xdotool
    // types any other by remapping a spare key for a moment, and a busy
    // application may read that key after it has been mapped back.
    static inline const QString title = QStringLiteral("Resend (end to end)");
    static inline const QString alertTitle = QStringLiteral("Something went wrong");

    std::string rules() const
    {
        const std::string log = m_checks.string();
        const std::string answer = m_answer.string();
        return std::string("polkit.addRule(function(action, subject) {\n")
            + "    if (action.id != \"com.orvandel.zem-secret.unlock\" || subject.user != \"" + user + "\")\n"
            + "        return polkit.Result.NOT_HANDLED;\n"
            + "    var answer = polkit.spawn([\"/bin/sh\", \"-c\", \"echo check >> " + log + "; cat " + answer
            + "\"]);\n"
            + "    return answer.trim() == \"yes\" ? polkit.Result.YES : polkit.Result.NO;\n"
            + "});\n";
    }

    void setAnswer(bool yes)
    {
        std::ofstream(m_answer, std::ios::trunc) << (yes ? "yes\n" : "no\n");
        ::chmod(m_answer.c_str(), 0644);
    }

    int checksAsked() const
    {
        std::ifstream in(m_checks);
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            count += line == "check" ? 1 : 0;
        }
        return count;
    }

    // The try-out profile, its vault made beforehand with the preferences
    // this test needs: every reveal asks (no reuse of an authentication),
    // and copies are cleared after 15 seconds.
    void prepareProfile()
    {
        m_profile = m_dir->path() / "profile";
        for (const char* sub : {"data", "config", "home", "runtime"}) {
            std::filesystem::create_directories(m_profile / sub);
        }
        ::chmod((m_profile / "runtime").c_str(), 0700);
        m_database = fromPath(m_profile / "data" / "zem-secret.db");
        {
            AppDatabase database = AppDatabase::open(m_database.toStdString());
            SettingsRepository settings(database.dbQueue());
            settings.set("auth.reuseSeconds", "0");
            settings.set("clipboard.clearSeconds", std::to_string(clipboardSeconds));
        }
        QCOMPARE(runCommand({"chown", "-R", std::string(user) + ":", m_profile.string()}), 0);
        m_value = QStringLiteral("re_e2e_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    }

    void launch()
    {
        m_app = std::make_unique<ChildProcess>(ChildProcess::Options{
            {"runuser", "-u", user, "--", "env", "HOME=" + (m_profile / "home").string(),
             "XDG_CONFIG_HOME=" + (m_profile / "config").string(),
             "XDG_RUNTIME_DIR=" + (m_profile / "runtime").string(), "DISPLAY=" + m_xvfb->display(),
             "QT_QPA_PLATFORM=xcb", "bash", m_script.string(), m_profile.string(), "--", m_binary.string()},
            {},
            {"DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "XDG_DATA_HOME"},
            std::nullopt,
            m_dir->path() / "application.log"});
    }

    std::optional<pid_t> applicationPid() const
    {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::error_code error;
            const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
            if (!error && exe == m_binary) {
                return pid_t(std::stol(entry.path().filename().string()));
            }
        }
        return std::nullopt;
    }

    QString run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(m_xvfb->display()));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The shown window with this title, or 0.
    qulonglong window(const QString& title) const
    {
        const QString found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^%1").arg(title)});
        return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toULongLong();
    }

    qulonglong mainWindow() const { return window(mainWindowTitle); }
    bool showsWindow(const QString& title) const { return window(title) != 0; }

    // Without a window manager nothing gives a window the keyboard when a
    // sheet closes: the test does, as a click on the window would. An alert
    // may hold the X focus while Qt has not taken it as the active window
    // (it set the focus itself): the focus passes through the main window
    // first, so the alert gets the focus-in event that makes it active.
    void focus(const QString& title) const
    {
        QStringList windows{QString::number(window(title))};
        if (title != mainWindowTitle) {
            windows.prepend(QString::number(mainWindow()));
        }
        for (const QString& id : windows) {
            run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        }
    }

    void focusMainWindow() const { focus(mainWindowTitle); }

    void keys(const QStringList& names) const
    {
        run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                   QStringLiteral("40")}
                                           + names);
    }

    void tabs(int count) const
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("Tab");
        }
        keys(names);
    }

    void type(const QString& text) const
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    // The item list: Find, then past the sort and filter button.
    void focusList() const
    {
        focusMainWindow();
        keys({"ctrl+f", "Tab", "Tab"});
    }

    // Selects the list's one row afresh (the section's View command, which
    // drops the selection and with it any revealed value; then Space on the
    // current row) and lets the detail pane settle, so the Tab stops are in
    // place. Ctrl+1 is All Items.
    void selectTheItem(const char* section = "ctrl+1") const
    {
        focusMainWindow();
        keys({section});
        focusList();
        keys({"space"});
        QTest::qWait(400);
    }

    // Escape on the alert until it has gone (a key that comes before Qt
    // has made the new window active is lost). False if it stays.
    bool dismissAlert() const
    {
        QElapsedTimer waited;
        waited.start();
        while (showsWindow(alertTitle)) {
            if (waited.elapsed() > 10000) {
                return false;
            }
            focus(alertTitle);
            keys({"Escape"});
            QTest::qWait(300);
        }
        return true;
    }

    QString clipboard() const
    {
        return run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                             QStringLiteral("clipboard")});
    }

    QString clipboardTargets() const
    {
        return run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                             QStringLiteral("clipboard"), QStringLiteral("-t"),
                                             QStringLiteral("TARGETS")});
    }

    std::optional<QString> itemColumn(const QString& column) const
    {
        return queryText(m_database, QStringLiteral("SELECT %1 FROM items WHERE title = ?").arg(column), title);
    }

    QString allTitles() const
    {
        return queryText(m_database, QStringLiteral("SELECT group_concat(quote(title), ', ') FROM items"), {})
            .value_or(QStringLiteral("none"));
    }

    // How many values (current and earlier) are sealed for the item's key.
    QString sealedValues() const
    {
        return queryText(m_database,
                         QStringLiteral("SELECT count(*) FROM secret_blobs b JOIN items i ON i.id = b.item_id "
                                        "WHERE i.title = ? AND b.field = 'key'"),
                         title)
            .value_or(QString());
    }

    std::unique_ptr<TemporaryDirectory> m_dir;
    std::filesystem::path m_answer;
    std::filesystem::path m_checks;
    std::filesystem::path m_binary;
    std::filesystem::path m_script;
    std::filesystem::path m_profile;
    QString m_database;
    QString m_value;
    std::unique_ptr<PolkitRig> m_rig;
    std::unique_ptr<Xvfb> m_xvfb;
    std::unique_ptr<ChildProcess> m_app;
    bool m_logShown = false;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
