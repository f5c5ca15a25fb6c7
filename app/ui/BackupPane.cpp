/*
 * Lays out the Backup settings page in three groups (backup file, scheduled backups, status) plus
 * a progress row, all mirroring a BackupManager. Buttons and pickers call into the manager, and
 * the manager's change signals drive the show* methods that refresh the matching widgets, so the
 * pane keeps no copy of backup state. Passphrase sheets open one at a time through present, and
 * their confirmations reach the manager through queued calls. A one-minute timer refreshes the age
 * of the last backup while the pane is visible.
 */
#include "ui/BackupPane.h"

#include "models/NamedColor.h"
#include "models/PreferenceChoices.h"
#include "models/RelativeTimeText.h"
#include "models/SymbolIcons.h"
#include "services/BackupManager.h"
#include "ui/ChoicePicker.h"
#include "ui/ImportDialog.h"
#include "ui/PassphraseDialog.h"
#include "ui/Retranslation.h"
#include "ui/SymbolLabel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

namespace quillvane {

namespace {

using Schedule = BackupManager::Schedule;

// From this age on, the last backup is shown in orange.
constexpr qint64 staleBackupDays = 7;

QList<PreferenceChoice> scheduleChoices()
{
    // Values are the Schedule enum's integers; the chosen handler casts them back with
    // Schedule(value).
    return {{int(Schedule::off), BackupPane::tr("Off")},
            {int(Schedule::daily), BackupPane::tr("Daily")},
            {int(Schedule::weekly), BackupPane::tr("Weekly")}};
}

// A value with a button after it, as one form field.
QWidget* valueWithButton(QLabel* value, QPushButton* button, QWidget* parent)
{
    auto* field = new QWidget(parent);
    auto* row = new QHBoxLayout(field);
    // Zero margins line the field up with the other form values; the trailing stretch keeps the
    // value and button together at the left instead of spreading them apart.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    value->setParent(field);
    button->setParent(field);
    row->addWidget(value);
    row->addWidget(button);
    row->addStretch(1);
    return field;
}

// A status line: a symbol and a word-wrapped text.
QWidget* statusLine(Symbol symbol, const QColor& tint, QLabel* text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new SymbolLabel(symbol, 16, line);
    icon->setColor(tint);
    text->setParent(line);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // AlignTop keeps the symbol beside the first line when the text wraps to several lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return line;
}

} // namespace

BackupPane::BackupPane(BackupManager& backup, Clock clock, QWidget* parent)
    : SettingsPage(parent)
    , m_backup(backup)
    , m_clock(std::move(clock))
{
    SettingsGroup* file = addGroup();
    QLabel* explanation = file->addCallout(CalloutTone::secondary);
    m_lastBackup = new QLabel(file);
    m_lastBackup->setObjectName(QStringLiteral("lastBackup"));
    QLabel* lastBackupLabel = file->addRow(m_lastBackup);
    auto* actions = new QWidget(file);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    m_export = new QPushButton(actions);
    m_export->setObjectName(QStringLiteral("exportNow"));
    m_import = new QPushButton(actions);
    m_import->setObjectName(QStringLiteral("import"));
    actionRow->addWidget(m_export);
    actionRow->addWidget(m_import);
    actionRow->addStretch(1);
    file->addWide(actions);
    connect(m_export, &QPushButton::clicked, this, &BackupPane::exportNow);
    connect(m_import, &QPushButton::clicked, this, &BackupPane::importFile);

    SettingsGroup* scheduled = addGroup();
    m_schedule = new ChoicePicker(&scheduleChoices, scheduled);
    m_schedule->setObjectName(QStringLiteral("schedule"));
    QLabel* scheduleLabel = scheduled->addRow(m_schedule);
    // A choice goes only to the manager; the picker itself is set again through scheduleChanged
    // and showSchedule.
    connect(m_schedule, &ChoicePicker::chosen, this, [this](int value) { m_backup.setSchedule(Schedule(value)); });
    // Created without a parent; valueWithButton reparents the label and button into its field.
    m_folder = new QLabel;
    m_folder->setObjectName(QStringLiteral("folder"));
    m_chooseFolder = new QPushButton;
    m_chooseFolder->setObjectName(QStringLiteral("chooseFolder"));
    QLabel* folderLabel = scheduled->addRow(valueWithButton(m_folder, m_chooseFolder, scheduled));
    connect(m_chooseFolder, &QPushButton::clicked, &m_backup, &BackupManager::chooseFolder);
    m_keep = new ChoicePicker(&PreferenceChoices::backupKeepCounts, scheduled);
    m_keep->setObjectName(QStringLiteral("keep"));
    QLabel* keepLabel = scheduled->addRow(m_keep);
    // The picker's integer goes to setKeepCount unchanged, so the choices from backupKeepCounts
    // must be the counts themselves.
    connect(m_keep, &ChoicePicker::chosen, &m_backup, &BackupManager::setKeepCount);
    m_sessionPassphrase = new QLabel;
    m_sessionPassphrase->setObjectName(QStringLiteral("sessionPassphrase"));
    m_setSessionPassphrase = new QPushButton;
    m_setSessionPassphrase->setObjectName(QStringLiteral("setSessionPassphrase"));
    QLabel* sessionLabel =
        scheduled->addRow(valueWithButton(m_sessionPassphrase, m_setSessionPassphrase, scheduled));
    connect(m_setSessionPassphrase, &QPushButton::clicked, this, &BackupPane::enterSessionPassphrase);
    QLabel* footnote = scheduled->addCallout(CalloutTone::secondary);

    SettingsGroup* status = addGroup();
    m_status = status;
    m_status->setObjectName(QStringLiteral("status"));
    m_message = new QLabel;
    // The message and error lines are built once; showStatus only changes their text and hides
    // empty ones.
    m_messageRow = statusLine(Symbol::checkmarkCircle, color(NamedColor::green), m_message, status);
    status->addWide(m_messageRow);
    m_error = makeCallout(CalloutTone::red, nullptr);
    // The error callout gets the pane's font.
    m_error->setFont(font());
    m_errorRow = statusLine(Symbol::exclamationmarkTriangle, color(NamedColor::red), m_error, status);
    status->addWide(m_errorRow);

    // The progress row sits below the groups, outside any of them, and showBusy keeps it hidden
    // except while the manager is busy.
    m_progressRow = new QWidget(content());
    auto* progressLine = new QHBoxLayout(m_progressRow);
    progressLine->setContentsMargins(4, 0, 4, 0);
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(m_progressRow);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    progressLine->addWidget(m_progress, 1);
    progressLine->addWidget(m_cancel);
    addWidget(m_progressRow);
    connect(m_cancel, &QPushButton::clicked, &m_backup, &BackupManager::cancel);

    // Runs now and again on each language change; the show* calls at its end rebuild texts that
    // depend both on the language and on the manager's state.
    retranslate(this, [=, this] {
        file->setTitle(tr("Backup File"));
        explanation->setText(tr("A backup holds every item, its history and the Trash, encrypted with a "
                                "passphrase of your choosing. Because the vault is bound to this computer's "
                                "TPM, a backup is the only way to move or recover it."));
        lastBackupLabel->setText(tr("Last backup"));
        m_export->setText(tr("Export Now…"));
        m_import->setText(tr("Import…"));
        scheduled->setTitle(tr("Scheduled Backups"));
        scheduleLabel->setText(tr("Schedule"));
        folderLabel->setText(tr("Folder"));
        m_chooseFolder->setText(tr("Choose…"));
        keepLabel->setText(tr("Keep the latest"));
        sessionLabel->setText(tr("Passphrase for this session"));
        footnote->setText(tr("Scheduled backups run right after you unlock the vault, when a backup is due. The "
                             "passphrase is kept only until the vault locks, so it has to be entered again each "
                             "session."));
        m_cancel->setText(tr("Cancel"));
        showLastBackup();
        showFolder();
        showSessionPassphrase();
    });

    connect(&m_backup, &BackupManager::lastBackupAtChanged, this, &BackupPane::showLastBackup);
    connect(&m_backup, &BackupManager::scheduleChanged, this, &BackupPane::showSchedule);
    // A new keep count refreshes both pickers through showSchedule, which reads the schedule and
    // the count together.
    connect(&m_backup, &BackupManager::keepCountChanged, this, &BackupPane::showSchedule);
    connect(&m_backup, &BackupManager::folderNameChanged, this, &BackupPane::showFolder);
    connect(&m_backup, &BackupManager::hasSessionPassphraseChanged, this, &BackupPane::showSessionPassphrase);
    connect(&m_backup, &BackupManager::lastMessageChanged, this, &BackupPane::showStatus);
    connect(&m_backup, &BackupManager::lastErrorChanged, this, &BackupPane::showStatus);
    connect(&m_backup, &BackupManager::busyChanged, this, &BackupPane::showBusy);
    connect(&m_backup, &BackupManager::progressChanged, this, &BackupPane::showBusy);

    // Started only in showEvent and stopped in hideEvent, so a hidden pane does no relative-time
    // refreshes.
    m_ageTimer.setInterval(std::chrono::minutes(1));
    connect(&m_ageTimer, &QTimer::timeout, this, &BackupPane::showLastBackup);

    // The last backup, folder and passphrase texts were already filled by the retranslate callback
    // above; these three calls cover the remaining widgets.
    showSchedule();
    showStatus();
    showBusy();
}

bool BackupPane::isBusy() const
{
    return m_backup.isBusy();
}

void BackupPane::showEvent(QShowEvent* event)
{
    showLastBackup();
    m_ageTimer.start();
    SettingsPage::showEvent(event);
}

void BackupPane::hideEvent(QHideEvent* event)
{
    // The pane leaves the window (the vault locked, another screen was
    // chosen): a sheet still asking for a passphrase goes with it. A
    // minimised window keeps its sheet.
    if (m_sheet && !event->spontaneous()) {
        m_sheet->reject();
    }
    m_ageTimer.stop();
    SettingsPage::hideEvent(event);
}

// At most one sheet is open: an earlier one is rejected before the new one is shown.
// WA_DeleteOnClose frees each sheet once it closes, and open() returns immediately, so present
// never blocks.
void BackupPane::present(QDialog* sheet)
{
    if (m_sheet) {
        m_sheet->reject();
    }
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void BackupPane::exportNow()
{
    auto* sheet = new PassphraseDialog(PassphraseDialog::Purpose::create,
                                       [] { return tr("Choose a passphrase for this backup"); }, this);
    // The passphrase is moved into a shared_ptr so the queued lambda stays copyable; it is moved
    // out once, when the call runs after the sheet has closed.
    sheet->onConfirm = [this](SecretBytes passphrase) {
        // After the sheet has gone: the save dialog comes next.
        auto held = std::make_shared<SecretBytes>(std::move(passphrase));
        QMetaObject::invokeMethod(
            this, [this, held] { m_backup.exportNow(std::move(*held)); }, Qt::QueuedConnection);
    };
    present(sheet);
}

void BackupPane::importFile()
{
    // A file that is not a backup ends here, with the reason in lastError.
    const auto choice = m_backup.pickImportFile();
    if (!choice) {
        return;
    }
    auto* sheet = new ImportDialog(choice->header, this);
    // The path is captured by value, because choice goes out of scope as soon as importFile
    // returns.
    sheet->onConfirm = [this, path = choice->path](SecretBytes passphrase, BackupMode mode) {
        auto held = std::make_shared<SecretBytes>(std::move(passphrase));
        QMetaObject::invokeMethod(
            this, [this, held, path, mode] { m_backup.importFile(path, std::move(*held), mode); },
            Qt::QueuedConnection);
    };
    present(sheet);
}

void BackupPane::enterSessionPassphrase()
{
    auto* sheet = new PassphraseDialog(PassphraseDialog::Purpose::create,
                                       [] { return tr("Passphrase for scheduled backups"); }, this);
    sheet->onConfirm = [this](SecretBytes passphrase) {
        // The passphrase is stored at once; only the check for a due backup is queued, so it runs
        // after the sheet has closed.
        m_backup.setSessionPassphrase(std::move(passphrase));
        // A backup that is due now runs at once (the pane shows it busy).
        QMetaObject::invokeMethod(
            this, [this] { m_backup.runScheduledBackupIfDue(m_clock()); }, Qt::QueuedConnection);
    };
    present(sheet);
}

void BackupPane::showLastBackup()
{
    const auto last = m_backup.lastBackupAt();
    // A vault that was never backed up is always shown in orange.
    if (!last) {
        m_lastBackup->setText(tr("Never"));
        setCalloutTone(m_lastBackup, CalloutTone::orange);
        return;
    }
    const Timestamp now = m_clock();
    m_lastBackup->setText(relativeTimeText(*last, now, RelativeTimeStyle::named));
    // A missing day count counts as 0, so it is fresh. Example: 7 days gives 7 >= 7 and orange; 6
    // days gives the secondary tone.
    const bool stale = m_backup.daysSinceLastBackup(now).value_or(0) >= staleBackupDays;
    setCalloutTone(m_lastBackup, stale ? CalloutTone::orange : CalloutTone::secondary);
}

void BackupPane::showSchedule()
{
    m_schedule->setValue(int(m_backup.schedule()));
    m_keep->setValue(m_backup.keepCount());
}

void BackupPane::showFolder()
{
    const QString name = m_backup.folderName();
    m_folder->setText(name.isEmpty() ? tr("Not chosen") : name);
    // An empty folder name shows the placeholder text in the placeholder colour, which sets it
    // apart from a real folder name.
    m_folder->setForegroundRole(name.isEmpty() ? QPalette::PlaceholderText : QPalette::WindowText);
}

void BackupPane::showSessionPassphrase()
{
    const bool held = m_backup.hasSessionPassphrase();
    m_sessionPassphrase->setText(held ? tr("Set") : tr("Not set"));
    m_setSessionPassphrase->setText(held ? tr("Change…") : tr("Set…"));
}

void BackupPane::showStatus()
{
    m_message->setText(m_backup.lastMessage());
    m_error->setText(m_backup.lastError());
    m_messageRow->setHidden(m_message->text().isEmpty());
    m_errorRow->setHidden(m_error->text().isEmpty());
    // The whole status group hides when both lines are empty, so no empty group frame is left on
    // the page.
    m_status->setHidden(m_messageRow->isHidden() && m_errorRow->isHidden());
}

void BackupPane::showBusy()
{
    const bool busy = m_backup.isBusy();
    // Export and import are disabled while busy, while Cancel stays reachable in the progress row.
    m_export->setDisabled(busy);
    m_import->setDisabled(busy);
    m_progressRow->setVisible(busy);
    const qint64 total = m_backup.progressTotal();
    // Unknown until the worker has counted the values: a moving bar.
    const qint64 maximum = std::min<qint64>(total, std::numeric_limits<int>::max());
    m_progress->setRange(0, int(maximum));
    m_progress->setValue(int(std::min(m_backup.progressDone(), maximum)));
}

} // namespace quillvane
