/*
 * Table-driven checks of PassphraseRules. problem() takes a passphrase, its confirmation and a
 * purpose, and must report the first rule that fails, or none. problemText gives each problem its
 * fixed message. One entropyBits estimate feeds meterValue, strength and strengthCaption, so a
 * single number drives every strength display. The rows pin the 12-character minimum, the bit
 * level that separates tooEasy from acceptable, and the tint boundaries at 40 and 70 bits.
 */
#include "models/PassphraseRules.h"

#include <QtTest>

using namespace quillvane;
using Problem = PassphraseRules::Problem;
using Purpose = PassphraseRules::Purpose;
using Strength = PassphraseRules::Strength;

// Registers the optional problem so QTest can carry it as a column value; an empty optional stands
// for no problem at all.
Q_DECLARE_METATYPE(std::optional<PassphraseRules::Problem>)

class PassphraseRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // The first problem that applies, in the order length, strength, match;
    // an existing backup's passphrase is held to its length only.
    void problem_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<Purpose>("purpose");
        QTest::addColumn<std::optional<Problem>>("problem");
        // An empty optional written once, for the rows that expect every rule to pass.
        const std::optional<Problem> none;
        QTest::newRow("empty") << "" << "" << Purpose::create << std::optional(Problem::tooShort);
        QTest::newRow("11 characters") << "Ab3$efgh1jk" << "Ab3$efgh1jk" << Purpose::create
                                       << std::optional(Problem::tooShort);
        // Twelve characters pass the length rule, but 12 × log2(26) ≈ 56.4 bits is still too easy;
        // one more letter gives about 61.1 bits and passes, so the cut-off lies between those two
        // values.
        QTest::newRow("12 lower-case letters, 56 bits") << "abcdefghijkl" << "abcdefghijkl" << Purpose::create
                                                        << std::optional(Problem::tooEasy);
        QTest::newRow("13 lower-case letters, 61 bits") << "abcdefghijklm" << "abcdefghijklm" << Purpose::create
                                                        << none;
        QTest::newRow("12 mixed-case letters, 68 bits") << "abcdefGHIJKL" << "abcdefGHIJKL" << Purpose::create
                                                        << none;
        // Only the case of the last letter differs, so the confirmation is compared exactly, case
        // included.
        QTest::newRow("strong but different") << "abcdefGHIJKL" << "abcdefGHIJKl" << Purpose::create
                                              << std::optional(Problem::mismatch);
        // The empty confirmation would also be a mismatch, but strength is checked first, so
        // tooEasy is the one reported.
        QTest::newRow("too easy before mismatch") << "abcdefghijkl" << "" << Purpose::create
                                                  << std::optional(Problem::tooEasy);
        // Twelve characters as the user sees them: e + combining acute.
        QTest::newRow("combining accents count once")
            << QString("e\u0301").repeated(11) + "A" << QString("e\u0301").repeated(11) + "A" << Purpose::create
            << none;
        // Eleven visible characters still fail, even though the text holds 22 UTF-16 units; when
        // entering, the empty confirmation is not checked.
        QTest::newRow("11 accented characters") << QString("e\u0301").repeated(11) << "" << Purpose::enter
                                                << std::optional(Problem::tooShort);
        // The same 56-bit text that is too easy to create is accepted when entering, since only
        // length applies there.
        QTest::newRow("enter: 12 lower-case letters") << "abcdefghijkl" << "" << Purpose::enter << none;
    }

    void problem()
    {
        QFETCH(QString, passphrase);
        QFETCH(QString, confirmation);
        QFETCH(Purpose, purpose);
        QFETCH(std::optional<Problem>, problem);
        // Compares optionals directly, so a missing problem must meet a missing expectation.
        QCOMPARE(PassphraseRules::problem(passphrase, confirmation, purpose), problem);
    }

    void problemTexts()
    {
        QCOMPARE(PassphraseRules::problemText(Problem::tooShort), QStringLiteral("At least 12 characters."));
        QCOMPARE(PassphraseRules::problemText(Problem::tooEasy),
                 QStringLiteral("Too easy to guess — make it longer or mix in more kinds of characters."));
        QCOMPARE(PassphraseRules::problemText(Problem::mismatch), QStringLiteral("The two entries don't match."));
    }

    // log2 of the pool of kinds used, times the length; the meter stops at
    // 100 and changes tint at 40 and 70 bits.
    void strength_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<int>("bits"); // truncated
        QTest::addColumn<int>("meter");
        QTest::addColumn<Strength>("strength");
        QTest::addColumn<QString>("caption");
        // An empty passphrase scores 0 bits and falls in the weak tint.
        QTest::newRow("empty") << "" << 0 << 0 << Strength::weak << "0 bits";
        // 8 × log2(10) ≈ 26.6 bits, truncated to 26; that is below 40, so weak.
        QTest::newRow("8 digits") << "12345678" << 26 << 26 << Strength::weak << "26 bits";
        QTest::newRow("12 lower-case") << "abcdefghijkl" << 56 << 56 << Strength::fair << "56 bits";
        // 52 possible letters: 12 × log2(52) ≈ 68.4 bits, still under the 70-bit strong threshold.
        QTest::newRow("12 mixed-case") << "abcdefGHIJKL" << 68 << 68 << Strength::fair << "68 bits";
        // All four kinds over 12 characters reach 78 bits, about 6.5 bits a character, past 70 and
        // so strong.
        QTest::newRow("all four kinds") << "aB3$aB3$aB3$" << 78 << 78 << Strength::strong << "78 bits";
        // Seven characters at 41 bits is about 5.9 bits each, more than the 4.7 of lower case
        // alone, so the space widened the pool.
        QTest::newRow("a space is a symbol") << "abc def" << 41 << 41 << Strength::fair << "41 bits";
        // The caption shows all 164 bits, but the meter value is capped at 100.
        QTest::newRow("long") << "correct horse battery staple" << 164 << 100 << Strength::strong << "164 bits";
    }

    void strength()
    {
        QFETCH(QString, passphrase);
        QFETCH(int, bits);
        QFETCH(int, meter);
        QFETCH(Strength, strength);
        QFETCH(QString, caption);
        const double estimate = PassphraseRules::entropyBits(passphrase);
        // Truncating with int() matches the table's whole-bit column, while the helpers below
        // receive the exact estimate.
        QCOMPARE(int(estimate), bits);
        QCOMPARE(PassphraseRules::meterValue(estimate), meter);
        QCOMPARE(PassphraseRules::strength(estimate), strength);
        QCOMPARE(PassphraseRules::strengthCaption(estimate), caption);
    }

    void tintBoundaries()
    {
        // The thresholds are inclusive lower bounds: 40 is already fair and 70 is already strong.
        QCOMPARE(PassphraseRules::strength(39.99), Strength::weak);
        QCOMPARE(PassphraseRules::strength(40), Strength::fair);
        QCOMPARE(PassphraseRules::strength(69.99), Strength::fair);
        QCOMPARE(PassphraseRules::strength(70), Strength::strong);
    }
};

QTEST_GUILESS_MAIN(PassphraseRulesTest)
#include "PassphraseRulesTest.moc"
