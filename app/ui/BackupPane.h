#pragma once

#include "models/Timestamp.h"
#include "ui/SettingsForm.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillvane {

class BackupManager;
class ChoicePicker;

// Settings › Backup: the backup file (when the last one was made, export
// and import), scheduled backups (schedule, folder, how many to keep, the
// passphrase held for this session), the outcome of the last operation,
// and while one runs, its progress with a Cancel button. Passphrases are
// asked for in sheets (PassphraseDialog, ImportDialog); export and import
// run on the manager's worker, and the pane's buttons wait while they do.
class BackupPane : public SettingsPage
{
    Q_OBJECT

public:
    // `clock` gives "now" for the age of the last backup and the due check
    // after a session passphrase is entered.
    explicit BackupPane(BackupManager& backup, Clock clock = systemClock(), QWidget* parent = nullptr);

    // An export or import is running.
    bool isBusy() const;

    QLabel* lastBackupLabel() const { return m_lastBackup; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* importButton() const { return m_import; }
    ChoicePicker* schedulePicker() const { return m_schedule; }
    QLabel* folderLabel() const { return m_folder; }
    QPushButton* chooseFolderButton() const { return m_chooseFolder; }
    ChoicePicker* keepPicker() const { return m_keep; }
    QLabel* sessionPassphraseLabel() const { return m_sessionPassphrase; }
    QPushButton* sessionPassphraseButton() const { return m_setSessionPassphrase; }
    QWidget* statusSection() const { return m_status; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* errorLabel() const { return m_error; }
    QWidget* progressRow() const { return m_progressRow; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The sheet shown now; null when none.
    QDialog* sheet() const { return m_sheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void exportNow();
    void importFile();
    void enterSessionPassphrase();
    void present(QDialog* sheet);

    void showLastBackup();
    void showSchedule();
    void showFolder();
    void showSessionPassphrase();
    void showStatus();
    void showBusy();

    BackupManager& m_backup;
    Clock m_clock;
    QTimer m_ageTimer; // the last backup's age, while shown

    QLabel* m_lastBackup = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    ChoicePicker* m_schedule = nullptr;
    QLabel* m_folder = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    ChoicePicker* m_keep = nullptr;
    QLabel* m_sessionPassphrase = nullptr;
    QPushButton* m_setSessionPassphrase = nullptr;
    QWidget* m_status = nullptr;
    QWidget* m_messageRow = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_progressRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<QDialog> m_sheet;
};

} // namespace quillvane
