/*
 * Checks how AppPreferences turns stored settings texts into values and writes values back, over
 * an in-memory AppDatabase. A data-driven table gives each key an absent or stored text and the
 * value the preferences should expose. loadedValueOf renders that value back in stored form, so
 * one comparison covers numbers, flags and per-kind expiry days. The write-through tests assign
 * values, read the raw row with stored(), count change signals with QSignalSpy, and build a second
 * AppPreferences over the same repository to see the value survive. A last test drops the settings
 * table and checks that defaults still load and assignments hold in memory.
 */
#include "data/AppDatabase.h"
#include "data/Connection.h"
#include "shell/AppPreferences.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>
#include <string>

using namespace quillvane;

namespace {

// What the preferences made of the stored text under `key`, in the form
// the key is stored.
QString loadedValueOf(const AppPreferences& preferences, const QString& key)
{
    // Flags are rendered as "1" or "0", the same texts the loading table stores and expects.
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    const AutoLockPolicy& autoLock = preferences.autoLock();
    // Each branch maps one known key to its getter and returns at once, so the first matching key
    // decides the result.
    if (key == QLatin1String(AppPreferences::clipboardSecondsKey.data())) {
        return QString::number(preferences.clipboardSeconds());
    }
    if (key == QLatin1String(AppPreferences::revealSecondsKey.data())) {
        return QString::number(preferences.revealSeconds());
    }
    if (key == QLatin1String(AppPreferences::authReuseSecondsKey.data())) {
        return QString::number(preferences.authReuseSeconds());
    }
    if (key == QLatin1String(AutoLockPolicy::idleSecondsKey.data())) {
        // rawValue turns the idle timeout back into its stored number, so it compares with table
        // texts such as "1800".
        return QString::number(AutoLockPolicy::rawValue(autoLock.idleTimeout));
    }
    if (key == QLatin1String(AutoLockPolicy::onSleepKey.data())) {
        return flag(autoLock.lockOnSleep);
    }
    if (key == QLatin1String(AutoLockPolicy::onScreenLockKey.data())) {
        return flag(autoLock.lockOnScreenLock);
    }
    if (key == QLatin1String(AutoLockPolicy::whenHiddenKey.data())) {
        return flag(autoLock.lockWhenHidden);
    }
    // Expiry keys are built per kind by ExpiryPolicy::key, so each kind is tried in turn until one
    // matches.
    for (const SecretKind kind : allSecretKinds) {
        if (key == QString::fromStdString(ExpiryPolicy::key(kind))) {
            return QString::number(preferences.expiry().ttl(kind));
        }
    }
    // Returned for a key no branch knows. No expected value equals it, so a mistyped key in the
    // table fails instead of passing by chance.
    return QStringLiteral("unknown key");
}

// Reads the raw row through a fresh SettingsRepository on the same queue, bypassing
// AppPreferences, so a test sees exactly what was written. nullopt means no row.
std::optional<std::string> stored(const AppDatabase& database, std::string_view key)
{
    return SettingsRepository(database.dbQueue()).get(std::string(key));
}

} // namespace

// Each slot builds its own in-memory database, so rows written by one test never reach another.
class AppPreferencesTest : public QObject
{
    Q_OBJECT

private slots:
    // Every key the preferences read: its default from a fresh database,
    // and what a stored text turns into. Invalid `text` = no row.
    void loading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("expected");

        // A default-constructed QVariant is invalid and marks a row where nothing is stored.
        const QVariant absent;
        const auto row = [](const QString& key, const QVariant& text, const QString& expected) {
            // The quotes make empty and space-padded texts visible in row names: key
            // reveal.hideSeconds with text " 60" is named reveal.hideSeconds " 60".
            const QString shown = text.isValid() ? u'"' + text.toString() + u'"' : QStringLiteral("absent");
            QTest::addRow("%s %s", qPrintable(key), qPrintable(shown)) << key << text << expected;
        };

        // Numbers: each key with its default and one allowed value other
        // than the default. The same bad texts fall back for all of them.
        struct NumberKey
        {
            QString key;
            QString fallback;
            QString allowed;
        };
        // Each entry holds a key, its default and one accepted value. The accepted value differs
        // from the default, otherwise the rows below could not tell a real parse from a fallback.
        const NumberKey numberKeys[] = {
            {QStringLiteral("clipboard.clearSeconds"), QStringLiteral("45"), QStringLiteral("120")},
            {QStringLiteral("reveal.hideSeconds"), QStringLiteral("30"), QStringLiteral("60")},
            {QStringLiteral("auth.reuseSeconds"), QStringLiteral("30"), QStringLiteral("0")},
            {QStringLiteral("autoLock.idleSeconds"), QStringLiteral("300"), QStringLiteral("1800")},
            {QStringLiteral("expiry.ttlDays.apiKey"), QStringLiteral("90"), QStringLiteral("365")},
        };
        // Texts every number key must refuse: numbers outside each key's accepted set ("20",
        // "-30"), non-digits ("abc", and "3O" with a letter O), empty, too large for an int, hex
        // and a fraction.
        const QString badTexts[] = {
            QStringLiteral("20"),   QStringLiteral("-30"), QStringLiteral("abc"),
            QStringLiteral(""),     QStringLiteral("3O"),  QStringLiteral("99999999999999999999"),
            QStringLiteral("0x1e"), QStringLiteral("1.5"),
        };
        for (const NumberKey& number : numberKeys) {
            row(number.key, absent, number.fallback);
            row(number.key, number.allowed, number.allowed);
            // A leading plus is accepted and dropped, so "+120" loads as 120.
            row(number.key, u'+' + number.allowed, number.allowed);
            // Unlike the plus sign, a space on either side makes the text fall back to the
            // default.
            row(number.key, u' ' + number.allowed, number.fallback);
            row(number.key, number.allowed + u' ', number.fallback);
            for (const QString& bad : badTexts) {
                row(number.key, bad, number.fallback);
            }
        }
        // The one-off cases of each key.
        row(QStringLiteral("clipboard.clearSeconds"), QStringLiteral("+30"), QStringLiteral("30"));
        // 30 is accepted for this key, as the row before shows, yet a leading space still gives
        // the default 45.
        row(QStringLiteral("clipboard.clearSeconds"), QStringLiteral(" 30"), QStringLiteral("45"));
        // 45 is the clipboard default but not an accepted reveal time, so the accepted values are
        // checked per key, not against one shared set.
        row(QStringLiteral("reveal.hideSeconds"), QStringLiteral("45"), QStringLiteral("30"));
        // A signed zero parses to plain 0.
        row(QStringLiteral("auth.reuseSeconds"), QStringLiteral("-0"), QStringLiteral("0"));
        // The idle timeout takes only its listed values: 600 falls back to 300, while 0 on the
        // next row is kept.
        row(QStringLiteral("autoLock.idleSeconds"), QStringLiteral("600"), QStringLiteral("300"));
        row(QStringLiteral("autoLock.idleSeconds"), QStringLiteral("0"), QStringLiteral("0"));
        // Expiry days work the same way: 45 is refused and falls back to 90, while 0 is kept.
        row(QStringLiteral("expiry.ttlDays.apiKey"), QStringLiteral("45"), QStringLiteral("90"));
        row(QStringLiteral("expiry.ttlDays.apiKey"), QStringLiteral("0"), QStringLiteral("0"));

        // The other kinds' defaults.
        row(QStringLiteral("expiry.ttlDays.login"), absent, QStringLiteral("180"));
        row(QStringLiteral("expiry.ttlDays.sshKey"), absent, QStringLiteral("365"));
        row(QStringLiteral("expiry.ttlDays.envSet"), absent, QStringLiteral("0"));
        row(QStringLiteral("expiry.ttlDays.secureNote"), absent, QStringLiteral("0"));
        row(QStringLiteral("expiry.ttlDays.recoveryCodes"), absent, QStringLiteral("0"));
        // A stored value for another kind is read the same way as for apiKey.
        row(QStringLiteral("expiry.ttlDays.login"), QStringLiteral("30"), QStringLiteral("30"));

        // Flags: on exactly when the text is "1".
        const QString flagKeys[][2] = {
            {QStringLiteral("autoLock.onSleep"), QStringLiteral("1")},
            {QStringLiteral("autoLock.onScreenLock"), QStringLiteral("1")},
            {QStringLiteral("autoLock.whenHidden"), QStringLiteral("0")},
        };
        // Each pair is a flag key and its default. Only the exact text "1" turns a flag on.
        for (const auto& [key, fallback] : flagKeys) {
            row(key, absent, fallback);
            row(key, QStringLiteral("1"), QStringLiteral("1"));
            row(key, QStringLiteral("0"), QStringLiteral("0"));
            // Each near miss reads as off, not as the default. So "true", empty, " 1", "01" and
            // "+1" all give "0", even for the two flags that default to on.
            for (const char* off : {"true", "", " 1", "01", "+1"}) {
                row(key, QString::fromLatin1(off), QStringLiteral("0"));
            }
        }
    }

    void loading()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, text);
        QFETCH(QString, expected);

        // A fresh in-memory database per row, so only this row's text is stored.
        const AppDatabase database = AppDatabase::inMemory();
        SettingsRepository settings(database.dbQueue());
        // For absent rows nothing is written, so the defaults apply.
        if (text.isValid()) {
            settings.set(key.toStdString(), text.toString().toStdString());
        }
        // Built only after the text is stored, since the comparison below expects the value that
        // was loaded from it.
        const AppPreferences preferences(settings);

        QCOMPARE(loadedValueOf(preferences, key), expected);
        // Loading writes nothing back.
        const std::optional<std::string> after = stored(database, key.toStdString());
        // A row exists afterwards exactly when the test stored one, so defaults and fallbacks are
        // never written back.
        QCOMPARE(after.has_value(), text.isValid());
    }

    // Every assignment writes its key, also an unchanged value; the change
    // signal fires only on a real change.
    void numbersWriteThrough_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("clipboard") << QStringLiteral("clipboard.clearSeconds");
        QTest::newRow("reveal") << QStringLiteral("reveal.hideSeconds");
        QTest::newRow("reuse") << QStringLiteral("auth.reuseSeconds");
    }

    void numbersWriteThrough()
    {
        QFETCH(QString, key);

        const AppDatabase database = AppDatabase::inMemory();
        SettingsRepository settings(database.dbQueue());
        AppPreferences preferences(settings);
        // Routes one assignment to the setter for the row's key. Reuse is the else branch, so a
        // new key needs its own branch here.
        const auto assign = [&](int seconds) {
            if (key == u"clipboard.clearSeconds") {
                preferences.setClipboardSeconds(seconds);
            } else if (key == u"reveal.hideSeconds") {
                preferences.setRevealSeconds(seconds);
            } else {
                preferences.setAuthReuseSeconds(seconds);
            }
        };
        QSignalSpy clipboardChanges(&preferences, &AppPreferences::clipboardSecondsChanged);
        QSignalSpy revealChanges(&preferences, &AppPreferences::revealSecondsChanged);
        QSignalSpy reuseChanges(&preferences, &AppPreferences::authReuseSecondsChanged);
        // Summing all three signals also catches a setter that fires signals besides its own.
        const auto changes = [&] { return clipboardChanges.count() + revealChanges.count() + reuseChanges.count(); };

        // The loaded default, for example 45 for the clipboard.
        const int unchanged = loadedValueOf(preferences, key).toInt();
        assign(unchanged);
        // Assigning the unchanged default still writes a row ("45" for the clipboard), yet emits
        // no signal.
        QCOMPARE(stored(database, key.toStdString()), std::optional(std::to_string(unchanged)));
        QCOMPARE(changes(), 0);

        assign(60); // allowed for all three, the default of none
        QCOMPARE(stored(database, key.toStdString()), std::optional(std::string("60")));
        QCOMPARE(loadedValueOf(preferences, key), QStringLiteral("60"));
        // Exactly one signal for the one real change.
        QCOMPARE(changes(), 1);

        // The next run reads it back.
        const AppPreferences nextRun(settings);
        // A second AppPreferences over the same repository stands for the next launch.
        QCOMPARE(loadedValueOf(nextRun, key), QStringLiteral("60"));
    }

    // The sealer is told every assigned reuse time, the unchanged one too.
    void reuseCallbackHearsEveryAssignment()
    {
        const AppDatabase database = AppDatabase::inMemory();
        AppPreferences preferences{SettingsRepository(database.dbQueue())};
        QList<int> told;
        // The callback runs on every set call, unlike the change signal, which fires only when the
        // value changes.
        preferences.setOnAuthReuseChanged([&told](int seconds) { told << seconds; });

        preferences.setAuthReuseSeconds(30);
        preferences.setAuthReuseSeconds(30);
        preferences.setAuthReuseSeconds(300);
        // 30 is the default, yet the callback receives it both times, followed by 300.
        QCOMPARE(told, (QList<int>{30, 30, 300}));
    }

    // The policies save all their keys at every assignment.
    void policiesWriteThrough()
    {
        const AppDatabase database = AppDatabase::inMemory();
        SettingsRepository settings(database.dbQueue());
        AppPreferences preferences(settings);
        QSignalSpy autoLockChanges(&preferences, &AppPreferences::autoLockChanged);
        QSignalSpy expiryChanges(&preferences, &AppPreferences::expiryChanged);

        // Reassigning the current policies changes nothing, so no signal fires, yet every key is
        // still written.
        preferences.setAutoLock(preferences.autoLock());
        preferences.setExpiry(preferences.expiry());
        QCOMPARE(autoLockChanges.count(), 0);
        QCOMPARE(expiryChanges.count(), 0);
        // whenHidden is saved as its default "0", and each kind's expiry row exists.
        QCOMPARE(stored(database, AutoLockPolicy::whenHiddenKey), std::optional(std::string("0")));
        for (const SecretKind kind : allSecretKinds) {
            QVERIFY(stored(database, ExpiryPolicy::key(kind)));
        }

        AutoLockPolicy autoLock = preferences.autoLock();
        // IdleTimeout::never differs from the default timeout, so this assignment is a real
        // change.
        autoLock.idleTimeout = AutoLockPolicy::IdleTimeout::never;
        preferences.setAutoLock(autoLock);
        ExpiryPolicy expiry = preferences.expiry();
        expiry.ttlDays[SecretKind::login] = 30;
        preferences.setExpiry(expiry);
        // One signal per policy assignment, however many keys it writes.
        QCOMPARE(autoLockChanges.count(), 1);
        QCOMPARE(expiryChanges.count(), 1);

        const AppPreferences nextRun(settings);
        // The whole reloaded policy compares equal, not only the changed field.
        QCOMPARE(nextRun.autoLock(), autoLock);
        QCOMPARE(nextRun.expiry().ttl(SecretKind::login), 30);
    }

    // A settings table that can be neither read nor written: the defaults
    // load, assignments stand in memory, nothing throws.
    void storageErrorsAreIgnored()
    {
        const AppDatabase database = AppDatabase::inMemory();
        // Dropping the table makes every later read and write through the repository fail.
        database.dbQueue()->write([](Connection& db) { db.execute("DROP TABLE settings"); });
        AppPreferences preferences{SettingsRepository(database.dbQueue())};

        // Defaults here are 45 seconds, a default-built AutoLockPolicy and 90 days for apiKey, the
        // same values the loading table expects when nothing is stored.
        QCOMPARE(preferences.clipboardSeconds(), 45);
        QCOMPARE(preferences.autoLock(), AutoLockPolicy{});
        QCOMPARE(preferences.expiry().ttl(SecretKind::apiKey), 90);

        QSignalSpy changes(&preferences, &AppPreferences::clipboardSecondsChanged);
        preferences.setClipboardSeconds(120);
        QCOMPARE(preferences.clipboardSeconds(), 120);
        // The signal still fires although the write could not be stored.
        QCOMPARE(changes.count(), 1);
        AutoLockPolicy autoLock;
        autoLock.lockWhenHidden = true;
        preferences.setAutoLock(autoLock);
        QCOMPARE(preferences.autoLock(), autoLock);
    }
};

QTEST_GUILESS_MAIN(AppPreferencesTest)
#include "AppPreferencesTest.moc"
