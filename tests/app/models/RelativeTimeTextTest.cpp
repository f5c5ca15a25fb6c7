/*
 * Checks relativeTimeText for offsets from a fixed now in both styles, pinning which whole unit is
 * chosen and when the named style replaces a count with a word.
 */
#include "models/RelativeTimeText.h"

#include <QtTest>

using namespace quillvane;
using namespace std::chrono_literals;

// Lets the style enum travel through a QTest data column.
Q_DECLARE_METATYPE(RelativeTimeStyle)

class RelativeTimeTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Counts of 1 read through the English catalogue ("1 day ago"); these
    // rows use the source texts.
    void largestWholeUnit_data()
    {
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<RelativeTimeStyle>("style");
        QTest::addColumn<QString>("expected");
        const auto named = RelativeTimeStyle::named;
        const auto numeric = RelativeTimeStyle::numeric;
        // Twenty seconds reads as now in the named style but as a count in the numeric one.
        QTest::newRow("a moment ago") << qint64(-20) << named << "now";
        QTest::newRow("seconds, numeric") << qint64(-20) << numeric << "20 seconds ago";
        // -359 seconds is 5 minutes 59 seconds; only the whole minutes show, not a rounded 6.
        QTest::newRow("minutes") << qint64(-5 * 60 - 59) << named << "5 minutes ago";
        QTest::newRow("hours") << qint64(-3 * 3600) << named << "3 hours ago";
        // 30 hours is one whole day, which the named style words as yesterday.
        QTest::newRow("a day and a bit") << qint64(-30 * 3600) << named << "yesterday";
        QTest::newRow("tomorrow") << qint64(26 * 3600) << named << "tomorrow";
        QTest::newRow("days ahead") << qint64(5 * 86400 + 60) << numeric << "in 5 days";
        QTest::newRow("weeks") << qint64(-15 * 86400) << named << "2 weeks ago";
        QTest::newRow("last week") << qint64(-8 * 86400) << named << "last week";
        QTest::newRow("months ahead") << qint64(65 * 86400) << numeric << "in 2 months";
        // Just under 90 days still reads 3 months, while 65 days reads 2, so months are not
        // counted as a plain floor of 30-day spans.
        QTest::newRow("just under 90 days") << qint64(90 * 86400 - 5) << numeric << "in 3 months";
        QTest::newRow("next year") << qint64(400 * 86400) << named << "next year";
        QTest::newRow("years") << qint64(-800 * 86400) << numeric << "2 years ago";
    }
    void largestWholeUnit()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(RelativeTimeStyle, style);
        QFETCH(QString, expected);
        // A fixed now makes every row independent of the real clock.
        const Timestamp now = Timestamp{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5}};
        QCOMPARE(relativeTimeText(now + std::chrono::seconds(offsetSeconds), now, style), expected);
    }
};

QTEST_GUILESS_MAIN(RelativeTimeTextTest)
#include "RelativeTimeTextTest.moc"
