/*
 * Checks how a hot key is read from and written to the settings store, how it is shown as text,
 * and that the key table agrees with itself. The loading rows put raw text, or nothing at all,
 * under the two settings keys. They expect load to return the stored pair when both fields read as
 * plain unsigned 32-bit decimals, and the default hot key otherwise. Saving writes decimal text
 * that load reads back. The table tests walk every key and check that the lookups by code, keysym
 * and Qt key all lead to the same entry.
 */
#include "data/AppDatabase.h"
#include "data/SettingsRepository.h"
#include "services/HotKey.h"
#include "services/HotKeyKeyTable.h"

#include <QtTest>

#include <optional>
#include <set>

using namespace quillvane;

namespace {

// A marker row value that stored() turns into no value, so a row can leave a setting unset rather
// than set to empty text.
const QString absent = QStringLiteral("<absent>");

// Maps a row's text to what settings.set receives: nullopt for the marker, otherwise the text
// itself, including the empty string used by the "empty" row.
std::optional<std::string> stored(const QString& text)
{
    return text == absent ? std::nullopt : std::optional<std::string>(text.toStdString());
}

} // namespace

class HotKeyTest : public QObject
{
    Q_OBJECT

private slots:
    void loading_data()
    {
        QTest::addColumn<QString>("keyCode");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<HotKey>("expected");
        const HotKey fallback = HotKey::defaultHotKey();
        QTest::newRow("fresh database") << absent << absent << fallback;
        // 4352 is 0x1100, so the decimal text is taken as the modifiers mask unchanged.
        QTest::newRow("stored pair") << "0" << "4352" << HotKey{0, 0x1100};
        // A leading plus sign is accepted on both fields.
        QTest::newRow("plus signs") << "+5" << "+256" << HotKey{5, 0x100};
        // 4294967295 is 0xffffffff, the largest value a 32-bit field holds.
        QTest::newRow("largest values") << "4294967295" << "4294967295" << HotKey{0xffff'ffff, 0xffff'ffff};
        QTest::newRow("key code unreadable, modifiers fine") << "abc" << "256" << fallback;
        // One unreadable field discards both: the readable key code 12 is not kept.
        QTest::newRow("modifiers unreadable: both fall back") << "12" << "abc" << fallback;
        QTest::newRow("modifiers missing") << "12" << absent << fallback;
        QTest::newRow("empty") << "" << "256" << fallback;
        // 4294967296 is 2^32, one past the largest value, so it falls back instead of wrapping to
        // 0.
        QTest::newRow("beyond 32 bits") << "4294967296" << "256" << fallback;
        QTest::newRow("negative") << "-1" << "256" << fallback;
        // Leading whitespace makes the text unreadable.
        QTest::newRow("surrounding space") << " 1" << "256" << fallback;
        QTest::newRow("sign alone") << "+" << "256" << fallback;
    }
    void loading()
    {
        QFETCH(QString, keyCode);
        QFETCH(QString, modifiers);
        QFETCH(HotKey, expected);
        // Each row gets its own in-memory database, so no row sees another row's settings.
        SettingsRepository settings(AppDatabase::inMemory().dbQueue());
        settings.set(std::string(HotKey::keyCodeKey), stored(keyCode));
        settings.set(std::string(HotKey::modifiersKey), stored(modifiers));
        QVERIFY(HotKey::load(settings) == expected);
    }

    void savedAsDecimalTextAndReadBack()
    {
        SettingsRepository settings(AppDatabase::inMemory().dbQueue());
        // The expected modifiers text 4608 below is the decimal form of controlMask | shiftMask.
        const HotKey hotKey{122, HotKey::controlMask | HotKey::shiftMask};
        hotKey.save(settings);
        // The keys are spelled out as literals here, so a change to the stored key names fails
        // this test.
        QCOMPARE(settings.get("hotkey.keyCode"), std::optional<std::string>("122"));
        QCOMPARE(settings.get("hotkey.modifiers"), std::optional<std::string>("4608"));
        QVERIFY(HotKey::load(settings) == hotKey);
    }

    void display_data()
    {
        QTest::addColumn<HotKey>("hotKey");
        QTest::addColumn<QString>("symbols");
        QTest::addColumn<QString>("native");
        // From these rows, commandMask shows as Ctrl, optionMask as Alt and controlMask as Meta in
        // the native form.
        QTest::newRow("default") << HotKey::defaultHotKey() << "⌥⌘S" << "Ctrl+Alt+S";
        QTest::newRow("control shift A") << HotKey{0, HotKey::controlMask | HotKey::shiftMask} << "⌃⇧A"
                                         << "Meta+Shift+A";
        QTest::newRow("function key") << HotKey{96, HotKey::commandMask} << "⌘F5" << "Ctrl+F5";
        QTest::newRow("arrow") << HotKey{123, HotKey::optionMask | HotKey::commandMask} << "⌥⌘←" << "Ctrl+Alt+Left";
        // The masks are ORed out of order; the symbols still come out control, option, shift,
        // command, and the native text comes out Meta, Ctrl, Alt, Shift.
        QTest::newRow("all modifiers in order")
            << HotKey{49, HotKey::commandMask | HotKey::shiftMask | HotKey::optionMask | HotKey::controlMask}
            << "⌃⌥⇧⌘Space" << "Meta+Ctrl+Alt+Shift+Space";
        QTest::newRow("digit") << HotKey{29, HotKey::commandMask} << "⌘0" << "Ctrl+0";
        QTest::newRow("punctuation") << HotKey{44, HotKey::optionMask} << "⌥/" << "Alt+/";
        QTest::newRow("escape") << HotKey{53, HotKey::commandMask} << "⌘⎋" << "Ctrl+Esc";
        // Code 200 has no table entry, so both forms fall back to "Key 200".
        QTest::newRow("unknown key") << HotKey{200, HotKey::commandMask} << "⌘Key 200" << "Ctrl+Key 200";
    }
    void display()
    {
        QFETCH(HotKey, hotKey);
        QFETCH(QString, symbols);
        QFETCH(QString, native);
        QCOMPARE(hotKey.displayString(), symbols);
        QCOMPARE(hotKey.nativeDisplayString(), native);
    }

    // Every stored key code maps to one keysym and one Qt key, and back.
    void everyMappedKeyRoundTrips()
    {
        // insert().second is false on a repeat, so these sets catch any key code or keysym used
        // twice.
        std::set<std::uint32_t> codes;
        std::set<std::uint32_t> keysyms;
        for (const HotKeyKey& key : HotKeyKeyTable::keys()) {
            // The key code serves as the failure message, so a failing check names its entry.
            const QByteArray row = QByteArray::number(key.keyCode);
            QVERIFY2(codes.insert(key.keyCode).second, row);
            QVERIFY2(keysyms.insert(key.keysym).second, row);
            // The lookups are compared by address, so each must return the table's own entry, not
            // a copy.
            QVERIFY2(HotKeyKeyTable::byKeyCode(key.keyCode) == &key, row);
            QVERIFY2(HotKeyKeyTable::byKeysym(key.keysym) == &key, row);
            QVERIFY2(HotKeyKeyTable::byQtKey(key.qtKey) == &key, row);
            // A shiftedQtKey of 0 means the entry has no shifted Qt key to check.
            if (key.shiftedQtKey != 0) {
                QVERIFY2(HotKeyKeyTable::byQtKey(key.shiftedQtKey) == &key, row);
            }
        }
    }

    void theTableHasEveryLetterDigitFunctionKeyArrowAndNamedKey()
    {
        // Relies on Qt::Key_A to Key_Z, Key_0 to Key_9 and Key_F1 to Key_F12 being contiguous enum
        // values.
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
            QVERIFY(HotKeyKeyTable::byQtKey(key));
        }
        for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) {
            QVERIFY(HotKeyKeyTable::byQtKey(key));
        }
        for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
            QVERIFY(HotKeyKeyTable::byQtKey(key));
        }
        // The named keys by their stored codes.
        const std::map<std::uint32_t, QString> named{
            {49, "Space"}, {36, "↩"},   {48, "⇥"},   {53, "⎋"},   {51, "⌫"},   {126, "↑"},  {125, "↓"},
            {123, "←"},    {124, "→"},  {122, "F1"}, {120, "F2"}, {99, "F3"},  {118, "F4"}, {96, "F5"},
            {97, "F6"},    {98, "F7"},  {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}};
        for (const auto& [code, name] : named) {
            QCOMPARE(HotKey::keyName(code), name);
        }
        // Key code 1 is S, the key of the default hot key.
        QCOMPARE(HotKey::keyName(1), QStringLiteral("S"));
    }

    // X reports a letter typed with Shift by its capital.
    void aCapitalKeysymIsItsLetter()
    {
        // The capital keysym 'S' must resolve to the same entry as key code 1.
        QVERIFY(HotKeyKeyTable::byKeysym('S') == HotKeyKeyTable::byKeyCode(1));
    }
};

QTEST_MAIN(HotKeyTest)
#include "HotKeyTest.moc"
