#include "shell/AppLocale.h"
#include "shell/AppTranslator.h"
#include "shell/StartupAlert.h"

#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillvane;

// The language in effect, from the user defaults and the system locale, and
// the texts that follow from it.
class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void languageInEffect_data()
    {
        QTest::addColumn<QVariant>("storedPreference"); // invalid: key absent
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("expectedLanguage");
        QTest::addColumn<QString>("expectedQuit");
        QTest::addColumn<QString>("expectedHeading");

        const QString quitVi = QStringLiteral("Thoát");
        const QString headingVi = QStringLiteral("Quillvane không mở được kho bí mật");
        const QString quitEn = QStringLiteral("Quit");
        const QString headingEn = QStringLiteral("Quillvane can't open the vault");
        const QVariant absent;

        QTest::newRow("preference vi on an English system")
            << QVariant(QStringLiteral("vi")) << "en_US" << "vi" << quitVi << headingVi;
        QTest::newRow("preference en on a Vietnamese system")
            << QVariant(QStringLiteral("en")) << "vi_VN" << "en" << quitEn << headingEn;
        QTest::newRow("no preference, Vietnamese system")
            << absent << "vi_VN" << "vi" << quitVi << headingVi;
        QTest::newRow("no preference, French system")
            << absent << "fr_FR" << "en" << quitEn << headingEn;
        QTest::newRow("no preference, C locale")
            << absent << "C" << "en" << quitEn << headingEn;
        QTest::newRow("bogus preference falls back to a Vietnamese system")
            << QVariant(QStringLiteral("fr")) << "vi_VN" << "vi" << quitVi << headingVi;
        QTest::newRow("bogus preference falls back to an English system")
            << QVariant(QStringLiteral("klingon")) << "en_GB" << "en" << quitEn << headingEn;
        QTest::newRow("raw values are case-sensitive")
            << QVariant(QStringLiteral("VI")) << "en_US" << "en" << quitEn << headingEn;
        QTest::newRow("empty preference counts as absent")
            << QVariant(QString()) << "vi_VN" << "vi" << quitVi << headingVi;
    }

    void languageInEffect()
    {
        QFETCH(QVariant, storedPreference);
        QFETCH(QString, systemLocale);
        QFETCH(QString, expectedLanguage);
        QFETCH(QString, expectedQuit);
        QFETCH(QString, expectedHeading);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("quillvane.conf"));
        if (storedPreference.isValid()) {
            QSettings writer(file, QSettings::IniFormat);
            writer.setValue(QLatin1String(languagePreferenceKey), storedPreference);
        }
        const QSettings defaults(file, QSettings::IniFormat);

        const AppLocale locale = appLocaleInEffect(defaults, QLocale(systemLocale));
        QCOMPARE(rawValue(locale), expectedLanguage);

        AppTranslator translator;
        translator.apply(locale);
        const StartupAlert alert = StartupAlert::forFailure(QStringLiteral("details"));
        QCOMPARE(alert.quitButtonText, expectedQuit);
        QCOMPARE(alert.messageText, expectedHeading);
        QCOMPARE(alert.informativeText, QStringLiteral("details"));
        QCOMPARE(QLocale().name().left(2), expectedLanguage);
    }

    void switchingBackToEnglishRestoresTheSourceTexts()
    {
        AppTranslator translator;
        QVERIFY(translator.apply(AppLocale::vi));
        QCOMPARE(StartupAlert::forFailure({}).quitButtonText, QStringLiteral("Thoát"));
        translator.apply(AppLocale::en);
        QCOMPARE(StartupAlert::forFailure({}).quitButtonText, QStringLiteral("Quit"));
    }

    void missingCatalogueFallsBackToEnglish()
    {
        QTemporaryDir emptyDirectory;
        QVERIFY(emptyDirectory.isValid());
        AppTranslator translator(emptyDirectory.path());
        QVERIFY(!translator.apply(AppLocale::vi));
        QCOMPARE(StartupAlert::forFailure({}).quitButtonText, QStringLiteral("Quit"));
    }

    void destroyingTheTranslatorRemovesItsTexts()
    {
        {
            AppTranslator translator;
            QVERIFY(translator.apply(AppLocale::vi));
        }
        QCOMPARE(StartupAlert::forFailure({}).quitButtonText, QStringLiteral("Quit"));
    }
};

QTEST_GUILESS_MAIN(LanguageTest)
#include "LanguageTest.moc"
