// Renders every settings section, the section list and the backup sheets
// to PNG files, for looking at layouts in both themes and languages:
//   settings_screenshots OUT_DIR [--dark] [--vi [TEXTS.json]] [--width PIXELS]
//                       [--height PIXELS] [--no-shortcuts]
// --vi installs the application's Vietnamese catalogue; TEXTS.json, texts
// not in it yet: English source texts (or "context\u0004source") mapped to
// their Vietnamese, looked up first.
#include "SettingsTestRig.h"

#include "shell/AppTranslator.h"
#include "ui/AppTheme.h"
#include "ui/BackupPane.h"
#include "ui/ImportDialog.h"
#include "ui/PassphraseDialog.h"
#include "ui/SettingsSectionList.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QTranslator>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// Answers from a flat JSON object of texts, trying the context-qualified key before the bare
// source text; a text missing from both gets an empty answer.
class JsonTranslator final : public QTranslator
{
public:
    explicit JsonTranslator(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened, or that doesn't hold a JSON object, leaves m_texts empty,
        // and isEmpty() then reports true.
        if (file.open(QIODevice::ReadOnly))
            m_texts = QJsonDocument::fromJson(file.readAll()).object();
    }
    bool isEmpty() const override { return m_texts.isEmpty(); }
    QString translate(const char* context, const char* source, const char*, int n) const override
    {
        const QString key = QString::fromUtf8(source);
        QJsonValue text = m_texts.value(QString::fromUtf8(context) + QChar(4) + key);
        if (text.isUndefined())
            text = m_texts.value(key);
        // An empty string lets the translators installed before this one answer instead.
        if (text.isUndefined())
            return {};
        QString translated = text.toString();
        // n is negative when the caller passed no count. Otherwise %n becomes the count in the
        // current locale's digits; in an English locale 1500 becomes "1,500".
        if (n >= 0)
            translated.replace(QLatin1String("%n"), QLocale().toString(n));
        return translated;
    }

private:
    QJsonObject m_texts;
};

// Polishing and flushing pending events first lets styles, layouts and deferred updates settle
// before the grab. A PNG that can't be written stops the whole run.
void save(QWidget& widget, const QString& path)
{
    widget.ensurePolished();
    QCoreApplication::processEvents();
    if (!widget.grab().save(path))
        qFatal("can't write %s", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    // This must be set before QApplication is constructed, so the screenshots render without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        qFatal("usage: settings_screenshots OUT_DIR [--dark] [--vi [TEXTS.json]] [--width N] [--height N] "
               "[--no-shortcuts]");
    const QString out = arguments.at(1);
    AppTheme theme;
    theme.apply(arguments.contains("--dark") ? ThemePreference::dark : ThemePreference::light);
    AppTranslator catalogue;
    std::unique_ptr<JsonTranslator> texts;
    // indexOf returns -1 when the flag is absent, and index 0 is the program name, so vi > 0 means
    // "--vi" was given.
    const qsizetype vi = arguments.indexOf("--vi");
    if (vi > 0) {
        catalogue.apply(AppLocale::vi);
        // The next argument is taken as TEXTS.json only when it isn't another flag. It is
        // installed after the catalogue, so it is asked first, and texts stays alive until main
        // returns.
        if (vi + 1 < arguments.size() && !arguments.at(vi + 1).startsWith("--")) {
            texts = std::make_unique<JsonTranslator>(arguments.at(vi + 1));
            QCoreApplication::installTranslator(texts.get());
        }
    }

    SettingsRig rig;
    // The rig's state below decides what the pages show: shortcuts available, notifications
    // denied, a GNOME settings command, a last backup nine days before the fixture clock's now,
    // and a weekly schedule into the temporary folder.
    rig.globalShortcuts = !arguments.contains("--no-shortcuts");
    rig.userDefaults.setValue("themePreference", arguments.contains("--dark") ? "dark" : "light");
    rig.userDefaults.setValue("languagePreference", vi > 0 ? "vi" : "en");
    rig.notifications.authorization = DesktopNotifications::Authorization::denied;
    rig.notificationSettings = std::make_unique<NotificationSettingsCommand>(
        NotificationSettingsCommand{"/usr/bin/gnome-control-center", {"notifications"}});
    rig.settings.set("backup.lastAt",
                     std::to_string(secondsSince1970(rig.fixture.clock.now() - std::chrono::days(9))));
    rig.settings.set("backup.folderBookmark", rig.folder.path().toStdString());
    rig.settings.set("backup.schedule", "weekly");
    rig.open();
    rig.idleMonitor->refreshIdleTimeAvailability();
    // A few bytes that aren't a backup are scripted as the file the chooser returns. The Backup
    // page is then captured after an import pick of that file.
    QFile notABackup(rig.folder.filePath("notes.zemsecret"));
    notABackup.open(QIODevice::WriteOnly);
    notABackup.write("notes");
    notABackup.close();
    rig.dialogs.fileToOpen = notABackup.fileName();
    rig.backup->pickImportFile();
    rig.notifier->refreshAuthorizationStatus();
    // Lets queued work from the refreshes above reach the view before anything is captured.
    QCoreApplication::processEvents();

    int width = 620;
    if (const qsizetype at = arguments.indexOf("--width"); at > 0 && at + 1 < arguments.size())
        width = arguments.at(at + 1).toInt();
    // Without a height, each page is as tall as it needs.
    int height = 0;
    if (const qsizetype at = arguments.indexOf("--height"); at > 0 && at + 1 < arguments.size())
        height = arguments.at(at + 1).toInt();
    SettingsView& view = rig.view();
    // The 1000 is only a starting height; each page is resized below before it is saved.
    view.resize(width, 1000);
    view.show();
    for (const SettingsSection section : allSettingsSections) {
        view.showSection(section);
        QWidget* page = view.currentWidget();
        // Tall enough for the whole page.
        QWidget* content = qobject_cast<SettingsPage*>(page)->content();
        // Without --height, a page whose content needs 700 pixels at width 620 is captured at 704,
        // and one needing 300 is raised to the 400 minimum.
        view.resize(width, height > 0 ? height : std::max(400, content->heightForWidth(width) + 4));
        save(view, QStringLiteral("%1/settings-%2.png").arg(out, rawValue(section)));
    }

    SettingsSectionList list;
    list.resize(SettingsSectionList::idealColumnWidth, 200);
    list.setSection(SettingsSection::backup);
    list.show();
    save(list, out + "/settings-sections.png");

    PassphraseDialog passphrase(PassphraseDialog::Purpose::create,
                                [] { return BackupPane::tr("Choose a passphrase for this backup"); });
    passphrase.show();
    passphrase.passphraseField()->setText("abcdefghijkl");
    passphrase.adjustSize();
    save(passphrase, out + "/sheet-passphrase.png");

    BackupCrypto::Header header;
    header.itemCount = 42;
    header.createdAt = rig.fixture.clock.now();
    // An import sheet for a backup of 42 items created at the fixture clock's now.
    ImportDialog import(header);
    import.show();
    import.passphraseField()->setText("secret passphrase");
    import.replaceButton()->setChecked(true);
    import.adjustSize();
    save(import, out + "/sheet-import.png");
    import.accept();
    // After accept() with replace checked, the confirmation is captured only when the dialog
    // returns one.
    if (QWidget* alert = import.replaceConfirmation()) {
        alert->adjustSize();
        save(*alert, out + "/sheet-import-confirm.png");
    }
    return 0;
}
