/*
 * Checks how the application picks and applies its language. appLocaleInEffect resolves it from a
 * QSettings file and a system locale. AppTranslator installs the matching catalogue, after which
 * StartupAlert, Qt's own widgets and the default QLocale follow. AppLanguage does this at run
 * time: switchTo stores the choice, emits changed, and retranslates the tray menu and open
 * windows. Each test writes its settings file in a temporary directory.
 */
#include "data/AppDatabase.h"
#include "models/QuickSearchModel.h"
#include "shell/AppLanguage.h"
#include "shell/AppLocale.h"
#include "shell/AppTranslator.h"
#include "shell/StartupAlert.h"
#include "ui/AppTrayIcon.h"
#include "ui/QuickSearchPanel.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quillvane;

namespace {

// The Cancel button of a new dialog button box, without its mnemonic.
QString cancelButtonText(const QDialogButtonBox& box)
{
    return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
}

// The commands of a text field's context menu, without their shortcuts.
QStringList contextMenuTexts()
{
    QLineEdit field(QStringLiteral("text"));
    // createStandardContextMenu hands a new menu to the caller, which the unique_ptr deletes on
    // return.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // A shortcut follows a tab in an action's text, and section keeps the part before it.
            // The & mnemonic stays, as the expected "&Copy" shows.
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return texts;
}

} // namespace

// The language in effect, from the user defaults and the system locale, the
// texts that follow from it, and switching while the application runs.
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
        // A system in a language other than the supported ones gets English.
        QTest::newRow("no preference, French system")
            << absent << "fr_FR" << "en" << quitEn << headingEn;
        QTest::newRow("no preference, C locale")
            << absent << "C" << "en" << quitEn << headingEn;
        // fr is not supported, so it is ignored like any unknown value and the system locale
        // decides.
        QTest::newRow("bogus preference falls back to a Vietnamese system")
            << QVariant(QStringLiteral("fr")) << "vi_VN" << "vi" << quitVi << headingVi;
        QTest::newRow("bogus preference falls back to an English system")
            << QVariant(QStringLiteral("klingon")) << "en_GB" << "en" << quitEn << headingEn;
        // Only exact lowercase codes count. "VI" is unknown, so the English system wins.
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
            // The writer goes out of scope first, so its value is flushed to the file before the
            // reader opens it.
            QSettings writer(file, QSettings::IniFormat);
            writer.setValue(QLatin1String(languagePreferenceKey), storedPreference);
        }
        const QSettings defaults(file, QSettings::IniFormat);

        const AppLocale locale = appLocaleInEffect(defaults, QLocale(systemLocale));
        QCOMPARE(rawValue(locale), expectedLanguage);

        AppTranslator translator;
        // Applying the locale also sets the default QLocale, which is checked at the end by its
        // two-letter name.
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
        // A translator pointed at an empty directory finds no catalogue. apply returns false and
        // the texts stay English.
        AppTranslator translator(emptyDirectory.path());
        QVERIFY(!translator.apply(AppLocale::vi));
        QCOMPARE(StartupAlert::forFailure({}).quitButtonText, QStringLiteral("Quit"));
    }

    // Choosing a language stores it and retranslates what is open at once:
    // the tray's menu and a window.
    void switchingRetranslatesOpenWindowsAndTheTrayMenu()
    {
        QTemporaryDir directory;
        QSettings defaults(directory.filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        AppLanguage language(defaults);
        // Starting from English makes the first expected texts independent of the machine's
        // locale.
        language.switchTo(AppLocale::en);
        AppTrayIcon tray;
        // The model needs an item repository. An in-memory database serves, since only the panel's
        // title is read.
        QuickSearchModel model(ItemRepository(AppDatabase::inMemory().dbQueue()), QuickSearchModel::panelLimit);
        QuickSearchPanel window(model);
        window.show();
        // Collects the tray entries and then the window title, so the order of the expected lists
        // matters.
        const auto texts = [&tray, &window] {
            QStringList shown;
            for (const QAction* action : tray.menu()->actions()) {
                if (!action->isSeparator()) {
                    shown << action->text();
                }
            }
            return shown << window.windowTitle();
        };
        const QStringList english{"Show Quillvane", "Unlock…", "Settings…", "Quit Quillvane", "Quick Search"};
        QCOMPARE(texts(), english);

        QSignalSpy changed(&language, &AppLanguage::changed);
        language.switchTo(AppLocale::vi);
        QCOMPARE(texts(), (QStringList{"Hiện Quillvane", "Mở khóa…", "Cài đặt…", "Thoát Quillvane", "Tìm nhanh"}));
        QCOMPARE(defaults.value(QLatin1String(languagePreferenceKey)).toString(), QStringLiteral("vi"));
        QCOMPARE(QLocale().name().left(2), QStringLiteral("vi"));
        QCOMPARE(language.current(), AppLocale::vi);
        QCOMPARE(changed.size(), 1);

        // Switching to the language already in effect emits no second changed.
        language.switchTo(AppLocale::vi);
        QCOMPARE(changed.size(), 1);
        language.switchTo(AppLocale::en);
        QCOMPARE(texts(), english);
        QCOMPARE(defaults.value(QLatin1String(languagePreferenceKey)).toString(), QStringLiteral("en"));
    }

    // Qt's own texts come from our catalogue of Qt's contexts, also in a
    // dialog that is already open.
    void qtTextsFollowTheLanguage()
    {
        AppTranslator translator;
        QVERIFY(translator.apply(AppLocale::vi));
        // Created after the switch, so its Cancel text comes from the installed Vietnamese
        // catalogue.
        QDialogButtonBox openBox(QDialogButtonBox::Cancel);
        QCOMPARE(cancelButtonText(openBox), QStringLiteral("Hủy"));
        QVERIFY2(contextMenuTexts().contains(QStringLiteral("&Sao chép")), qPrintable(contextMenuTexts().join(',')));

        translator.apply(AppLocale::en);
        QCOMPARE(cancelButtonText(QDialogButtonBox(QDialogButtonBox::Cancel)), QStringLiteral("Cancel"));
        // The box opened under Vietnamese shows English after the switch, so dialogs already open
        // are retranslated too.
        QCOMPARE(cancelButtonText(openBox), QStringLiteral("Cancel"));
        QVERIFY2(contextMenuTexts().contains(QStringLiteral("&Copy")), qPrintable(contextMenuTexts().join(',')));
    }

    void destroyingTheTranslatorRemovesItsTexts()
    {
        {
            AppTranslator translator;
            QVERIFY(translator.apply(AppLocale::vi));
        }
        // Once the translator is destroyed, its catalogue no longer applies and the source text
        // returns.
        QCOMPARE(StartupAlert::forFailure({}).quitButtonText, QStringLiteral("Quit"));
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
