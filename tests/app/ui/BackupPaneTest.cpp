/*
 * Drives BackupPane inside the settings view over the rig's services, the way a user would, with
 * the rig's dialogs answering the file pickers. PaneRig seeds the vault with numbered items,
 * counts them straight from the database, shows the view on its backup section and hands out
 * whatever sheet the pane has open. holdWork() blocks the worker so states that only last while a
 * task runs, such as busy and cancelable, can be checked before it finishes. The tests cover the
 * last-backup label, export and import through their sheets, cancellation, sheets closing with the
 * pane, and a scheduled backup started by the session passphrase.
 */
#include "SettingsTestRig.h"

#include "data/ItemQuery.h"
#include "models/NamedColor.h"
#include "ui/BackupPane.h"
#include "ui/ImportDialog.h"
#include "ui/PassphraseDialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <future>

using namespace quillvane;
using namespace quillvane::testing;
using namespace quillvane::testing_support;
using namespace std::chrono_literals;

namespace {

// Long and varied enough to pass every passphrase check; it is used both to export and to decrypt
// the result.
const QString strongPassphrase = QStringLiteral("correct Horse battery");

// The pane over the rig's services, shown, with a vault of two items.
struct PaneRig : SettingsRig
{
    // Two items, so export messages read "2 items" and an import that replaces can be told apart
    // by its count.
    PaneRig()
    {
        addItems(2);
    }

    // The running counter keeps names unique across calls: after the constructor, addItems(1) adds
    // "Item 2".
    void addItems(int count)
    {
        for (int i = 0; i < count; ++i)
            fixture.vault.create(makeItem("Item " + std::to_string(items++)), {}, secrets({{"key", "value"}}));
    }

    // Counted with a fresh repository straight from the database, not through the pane, so it
    // shows what an import really changed.
    std::size_t itemCount()
    {
        return ItemRepository(fixture.database.dbQueue()).fetch(ItemQuery{}, fixture.clock.now()).size();
    }

    // Each call shows the view again on the backup section, so calling it repeatedly is harmless.
    BackupPane& pane()
    {
        SettingsView& settings = view();
        settings.showSection(SettingsSection::backup);
        settings.show();
        return *settings.backupPane();
    }

    // Null when no sheet is open or the open sheet is of another type.
    template <typename Sheet>
    Sheet* sheet()
    {
        return qobject_cast<Sheet*>(pane().sheet());
    }

    // Keeps the worker busy until the returned gate opens.
    std::promise<void> holdWork()
    {
        std::promise<void> gate;
        // A shared_future, unlike a future, is copyable, so the lambda is too; the task waits
        // until the promise is fulfilled.
        tasks.runDetached([opened = gate.get_future().share()] { opened.wait(); });
        return gate;
    }

    int items = 0;
};

// Selecting everything first makes the typed text replace the field's content instead of appending
// to it.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Both the role and that role's colour must match, so a label merely tinted some other way does
// not count.
bool isOrange(const QLabel* label)
{
    return label->foregroundRole() == QPalette::WindowText
        && label->palette().color(QPalette::WindowText) == color(NamedColor::orange);
}

} // namespace

class BackupPaneTest : public QObject
{
    Q_OBJECT

private slots:
    // "Never" in orange; an age in the secondary colour, orange from 7 days.
    void lastBackup_data()
    {
        QTest::addColumn<int>("daysAgo"); // -1: never
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("orange");
        // Seven days is the boundary: six still shows in the secondary colour, seven reads "last
        // week" in orange.
        QTest::newRow("never") << -1 << "Never" << true;
        QTest::newRow("yesterday") << 1 << "yesterday" << false;
        QTest::newRow("6 days") << 6 << "6 days ago" << false;
        QTest::newRow("7 days") << 7 << "last week" << true;
    }

    void lastBackup()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, shown);
        QFETCH(bool, orange);
        PaneRig rig;
        if (daysAgo >= 0) {
            // Stored as seconds since 1970 from the fixture clock, so the label measures the age
            // against the same clock.
            const Timestamp last = rig.fixture.clock.now() - std::chrono::days(daysAgo);
            rig.settings.set("backup.lastAt", std::to_string(secondsSince1970(last)));
        }
        QLabel* label = rig.pane().lastBackupLabel();
        QCOMPARE(label->text(), shown);
        QCOMPARE(isOrange(label), orange);
        // Exactly one of the two holds: PlaceholderText is the secondary colour used when the age
        // is not orange.
        QCOMPARE(label->foregroundRole() == QPalette::PlaceholderText, !orange);
    }

    // The export sheet lets only a good passphrase through, says what is
    // wrong meanwhile, empties its fields when it closes, and the export
    // then runs on the worker with the pane busy.
    void exportThroughThePassphraseSheet()
    {
        PaneRig rig;
        BackupPane& pane = rig.pane();
        QVERIFY(pane.statusSection()->isHidden());
        QTest::mouseClick(pane.exportButton(), Qt::LeftButton);
        auto* sheet = rig.sheet<PassphraseDialog>();
        QVERIFY(sheet);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Choose a passphrase for this backup"));
        QCOMPARE(sheet->width(), PassphraseDialog::sheetWidth);

        // Eleven characters fail the length rule; twelve pass it but fail the strength check, and
        // the caption shows the estimate.
        type(sheet->passphraseField(), "abcdefghijk");
        QCOMPARE(sheet->problemLabel()->text(), QStringLiteral("At least 12 characters."));
        QVERIFY(!sheet->continueButton()->isEnabled());

        type(sheet->passphraseField(), "abcdefghijkl");
        QCOMPARE(sheet->problemLabel()->text(),
                 QStringLiteral("Too easy to guess — make it longer or mix in more kinds of characters."));
        QCOMPARE(sheet->strengthCaption()->text(), QStringLiteral("56 bits"));

        type(sheet->passphraseField(), strongPassphrase);
        // One trailing character is enough to make the entries differ.
        type(sheet->confirmationField(), strongPassphrase + "!");
        QCOMPARE(sheet->problemLabel()->text(), QStringLiteral("The two entries don't match."));
        QVERIFY(!sheet->continueButton()->isEnabled());
        // Return does not get past a problem either.
        QTest::keyClick(sheet->confirmationField(), Qt::Key_Return);
        QVERIFY(sheet->isVisible());

        type(sheet->confirmationField(), strongPassphrase);
        QVERIFY(sheet->problemLabel()->isHidden());
        QVERIFY(sheet->continueButton()->isEnabled());

        // The fake dialogs answer the save picker with this path.
        const QString saved = rig.folder.filePath("manual.zemsecret");
        rig.dialogs.saveLocation = saved;
        // The fields are held before Continue so they can still be checked for emptiness after the
        // sheet closes.
        QLineEdit* passphrase = sheet->passphraseField();
        QLineEdit* confirmation = sheet->confirmationField();
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QCOMPARE(passphrase->text(), QString());
        QCOMPARE(confirmation->text(), QString());
        QVERIFY(!sheet->isVisible());

        // Polled because the export starts on the worker; the longer timeout gives the encryption
        // time to finish.
        QTRY_VERIFY(pane.isBusy());
        QVERIFY(!pane.exportButton()->isEnabled());
        QVERIFY(!pane.importButton()->isEnabled());
        QVERIFY(pane.progressRow()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!pane.isBusy(), 20000);
        QVERIFY(pane.exportButton()->isEnabled());
        QVERIFY(pane.progressRow()->isHidden());
        QCOMPARE(pane.messageLabel()->text(), QStringLiteral("Exported 2 items to manual.zemsecret."));
        QVERIFY(pane.statusSection()->isVisible());
        QVERIFY(QFile::exists(saved));
        QCOMPARE(pane.lastBackupLabel()->text(), QStringLiteral("now"));
        // The manager was handed the passphrase typed, nothing else.
        const QByteArray file = [&] {
            QFile f(saved);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
        // Decrypting with the typed passphrase and getting items back shows that exactly that
        // passphrase was used.
        QVERIFY(BackupCrypto::decrypt(bytes, strongPassphrase.toStdString()).count() > 0);
    }

    // While an export runs, the progress row offers Cancel; cancelling
    // leaves no file and no error.
    void cancelWhileBusy()
    {
        PaneRig rig;
        BackupPane& pane = rig.pane();
        // With the worker blocked, the export waits behind the held task, so the pane stays busy
        // and its bar stays indeterminate until the gate opens.
        std::promise<void> gate = rig.holdWork();
        rig.dialogs.saveLocation = rig.folder.filePath("cancelled.zemsecret");
        rig.backup->exportNow(SecretBytes::fromText(strongPassphrase.toStdString()));
        QVERIFY(pane.isBusy());
        QVERIFY(pane.progressRow()->isVisible());
        QCOMPARE(pane.progressBar()->maximum(), 0); // not counted yet: a moving bar

        QTest::mouseClick(pane.cancelButton(), Qt::LeftButton);
        // The gate opens only after Cancel, so the export sees the cancellation before it can
        // write anything.
        gate.set_value();
        QTRY_VERIFY(!pane.isBusy());
        QVERIFY(!QFile::exists(rig.folder.filePath("cancelled.zemsecret")));
        QCOMPARE(pane.errorLabel()->text(), QString());
        QVERIFY(pane.statusSection()->isHidden());
    }

    // A file that is not a backup: the reason in the status section, no sheet.
    void notABackupOpensNoSheet()
    {
        PaneRig rig;
        // Only the extension looks like a backup; the content does not.
        const QString path = rig.folder.filePath("notes.zemsecret");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("just some notes\n");
        file.close();
        rig.dialogs.fileToOpen = path;

        BackupPane& pane = rig.pane();
        QTest::mouseClick(pane.importButton(), Qt::LeftButton);
        QVERIFY(!pane.sheet());
        QVERIFY(pane.statusSection()->isVisible());
        QVERIFY(pane.errorLabel()->isVisible());
        QCOMPARE(pane.errorLabel()->text(), QStringLiteral("That is not a Quillvane backup file."));
    }

    // The import sheet shows the file's header, needs a passphrase, and in
    // replace mode warns and asks again before anything changes.
    void importSheetAndReplaceConfirmation()
    {
        PaneRig rig;
        // The backup holds two items, then a third is added, so merge and replace give different
        // counts afterwards.
        const auto bytes = VaultBackup::exportBackup(rig.fixture.vault, strongPassphrase.toStdString());
        const QString path = rig.folder.filePath("backup.zemsecret");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();
        rig.addItems(1);
        rig.dialogs.fileToOpen = path;

        BackupPane& pane = rig.pane();
        QTest::mouseClick(pane.importButton(), Qt::LeftButton);
        auto* sheet = rig.sheet<ImportDialog>();
        QVERIFY(sheet);
        QVERIFY(sheet->summaryLabel()->text().startsWith("2 items, created "));
        QVERIFY(sheet->mergeButton()->isChecked());
        QVERIFY(sheet->replaceWarning()->isHidden());
        QCOMPARE(sheet->importButton()->text(), QStringLiteral("Import"));
        QVERIFY(!sheet->importButton()->isEnabled());

        type(sheet->passphraseField(), strongPassphrase);
        QVERIFY(sheet->importButton()->isEnabled());
        // Clicked near the left edge at mid height, where the radio button's indicator sits.
        QTest::mouseClick(sheet->replaceButton(), Qt::LeftButton, {}, QPoint(6, sheet->replaceButton()->height() / 2));
        QCOMPARE(sheet->importButton()->text(), QStringLiteral("Replace Vault"));
        QVERIFY(sheet->replaceWarning()->isVisible());

        // The first answer only asks again; cancelling it keeps the sheet.
        QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
        // A QPointer turns null when the alert is deleted, which the QTRY below waits for.
        QPointer<QMessageBox> alert = sheet->replaceConfirmation();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Erase this vault and load the backup?"));
        alert->button(QMessageBox::Cancel)->click();
        QTRY_VERIFY(!alert);
        QVERIFY(sheet->isVisible());
        QVERIFY(!pane.isBusy());
        QCOMPARE(rig.itemCount(), std::size_t(3));

        QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
        alert = sheet->replaceConfirmation();
        QVERIFY(alert);
        // The destructive button is found by its object name, so the test does not depend on its
        // label.
        auto* replace = alert->findChild<QPushButton*>("replaceVault");
        QCOMPARE(alert->buttonRole(replace), QMessageBox::DestructiveRole);
        QCOMPARE(rig.itemCount(), std::size_t(3));
        QLineEdit* passphrase = sheet->passphraseField();
        replace->click();
        // The passphrase is cleared as soon as the replacement is confirmed, before the import
        // runs.
        QCOMPARE(passphrase->text(), QString());

        QTRY_VERIFY(pane.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!pane.isBusy(), 20000);
        QCOMPARE(pane.errorLabel()->text(), QString());
        QCOMPARE(pane.messageLabel()->text(), QStringLiteral("Imported 2 items, skipped 0 that were newer here."));
        // Two items, not three: the vault was replaced by the backup rather than merged with it.
        QCOMPARE(rig.itemCount(), std::size_t(2));
    }

    // A sheet does not outlive the pane on screen (the vault locked, another
    // screen chosen), and takes what was typed with it.
    void sheetClosesWhenThePaneGoes()
    {
        PaneRig rig;
        BackupPane& pane = rig.pane();
        QTest::mouseClick(pane.sessionPassphraseButton(), Qt::LeftButton);
        QPointer<PassphraseDialog> sheet = rig.sheet<PassphraseDialog>();
        QVERIFY(sheet);
        type(sheet->passphraseField(), strongPassphrase);
        QLineEdit* field = sheet->passphraseField();

        // Hiding the view stands for the vault locking or another screen being chosen.
        rig.view().hide();
        QCOMPARE(field->text(), QString());
        QVERIFY(!sheet->isVisible());
        // The sheet is deleted later through the event loop, hence the polling.
        QTRY_VERIFY(!sheet);
        QVERIFY(!rig.backup->hasSessionPassphrase());
    }

    // Entering the session passphrase while a daily backup is due writes it
    // at once, the pane busy meanwhile.
    void sessionPassphraseRunsADueBackup()
    {
        PaneRig rig;
        // A daily schedule and an existing folder, with no last backup recorded, make a backup
        // due.
        rig.settings.set("backup.schedule", "daily");
        rig.settings.set("backup.folderBookmark", rig.folder.filePath("scheduled").toStdString());
        QVERIFY(QDir(rig.folder.path()).mkdir("scheduled"));
        BackupPane& pane = rig.pane();
        QCOMPARE(pane.sessionPassphraseLabel()->text(), QStringLiteral("Not set"));
        QCOMPARE(pane.sessionPassphraseButton()->text(), QStringLiteral("Set…"));
        QCOMPARE(pane.folderLabel()->text(), QStringLiteral("scheduled"));
        // Two busyChanged signals mean the backup started and then finished.
        QSignalSpy busy(rig.backup.get(), &BackupManager::busyChanged);

        QTest::mouseClick(pane.sessionPassphraseButton(), Qt::LeftButton);
        auto* sheet = rig.sheet<PassphraseDialog>();
        QVERIFY(sheet);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Passphrase for scheduled backups"));
        type(sheet->passphraseField(), strongPassphrase);
        type(sheet->confirmationField(), strongPassphrase);
        // Return submits the sheet once the passphrase passes every check.
        QTest::keyClick(sheet->confirmationField(), Qt::Key_Return);

        QCOMPARE(pane.sessionPassphraseLabel()->text(), QStringLiteral("Set"));
        QCOMPARE(pane.sessionPassphraseButton()->text(), QStringLiteral("Change…"));
        QTRY_COMPARE_WITH_TIMEOUT(busy.size(), 2, 20000);
        // Exactly one file is written, named by BackupManager from the fixture clock's time.
        QCOMPARE(QDir(rig.folder.filePath("scheduled")).entryList(QDir::Files),
                 QStringList{BackupManager::fileName(rig.fixture.clock.now())});
    }
};

QTEST_MAIN(BackupPaneTest)
#include "BackupPaneTest.moc"
