#pragma once

#include "crypto/BackupCrypto.h"
#include "domain/VaultBackup.h"
#include "models/SecretBytes.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillvane {

// The sheet for a chosen backup file: what it holds (item count and
// creation time, from its header), its passphrase, and whether it is merged
// into this vault or replaces it. Replacing asks once more in an alert
// before anything happens. The passphrase field is emptied when the sheet
// closes, whichever way.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;

    explicit ImportDialog(const BackupCrypto::Header& header, QWidget* parent = nullptr);

    // The import goes ahead: the passphrase and the mode, then the sheet closes.
    std::function<void(SecretBytes passphrase, BackupMode mode)> onConfirm;

    QLabel* summaryLabel() const { return m_summary; }
    QLineEdit* passphraseField() const { return m_passphrase; }
    QRadioButton* mergeButton() const { return m_merge; }
    QRadioButton* replaceButton() const { return m_replace; }
    // Shown in replace mode only.
    QLabel* replaceWarning() const { return m_warning; }
    // "Import" or "Replace Vault"; disabled while the passphrase is empty.
    QPushButton* importButton() const { return m_import; }
    // The second question before a replace, while it is asked.
    QMessageBox* replaceConfirmation() const { return m_confirmation; }

    BackupMode mode() const;

    void accept() override;
    void done(int result) override;

private:
    void update();
    void askBeforeReplacing();
    void confirm(BackupMode mode);

    BackupCrypto::Header m_header;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_modeLabel = nullptr;
    QLineEdit* m_passphrase = nullptr;
    QRadioButton* m_merge = nullptr;
    QRadioButton* m_replace = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace quillvane
