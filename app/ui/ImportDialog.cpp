/*
 * Shows a backup's header summary, takes its passphrase and a choice between merging and
 * replacing, and reports the decision through onConfirm. update() keeps the Import button, its
 * label and the replace warning in step with the passphrase and the mode after every edit, toggle
 * and language change. accept() is the single gate: merge confirms at once, while replace first
 * opens a destructive confirmation whose approval calls confirm(). done() runs however the sheet
 * closes, and the passphrase is forgotten there.
 */
#include "ui/ImportDialog.h"

#include "models/DateTimeText.h"
#include "ui/Alerts.h"
#include "ui/Retranslation.h"
#include "ui/SecretField.h"
#include "ui/SettingsForm.h"
#include "ui/WidgetStyle.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillvane {

ImportDialog::ImportDialog(const BackupCrypto::Header& header, QWidget* parent)
    : QDialog(parent)
    , m_header(header)
{
    m_title = makeSheetTitle(this);
    QVBoxLayout* column = layOutSheet(this, sheetWidth, m_title);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);

    m_passphrase = makeSecretField(this);
    m_passphrase->setObjectName(QStringLiteral("passphrase"));
    column->addWidget(m_passphrase);

    auto* modes = new QVBoxLayout;
    modes->setSpacing(6);
    m_modeLabel = new QLabel(this);
    m_merge = new QRadioButton(this);
    m_merge->setObjectName(QStringLiteral("merge"));
    m_replace = new QRadioButton(this);
    m_replace->setObjectName(QStringLiteral("replace"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_merge);
    group->addButton(m_replace);
    // Merge is the default, so a sheet accepted without touching the mode never erases the vault.
    m_merge->setChecked(true);
    modes->addWidget(m_modeLabel);
    modes->addWidget(m_merge);
    modes->addWidget(m_replace);
    column->addLayout(modes);

    m_warning = makeCallout(CalloutTone::orange, this);
    column->addWidget(m_warning);

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_import = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("import"));
    m_import->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    connect(m_passphrase, &QLineEdit::textChanged, this, &ImportDialog::update);
    connect(m_replace, &QRadioButton::toggled, this, &ImportDialog::update);

    retranslate(this, [this] {
        m_title->setText(tr("Import Backup"));
        setWindowTitle(m_title->text());
        // %n picks the plural form from the header's item count, and the creation time is shown in
        // local time.
        m_summary->setText(tr("%n items, created %1.", nullptr, int(m_header.itemCount))
                               .arg(abbreviatedDateTimeText(localDateTime(m_header.createdAt))));
        m_passphrase->setPlaceholderText(tr("Passphrase"));
        m_passphrase->setAccessibleName(tr("Passphrase"));
        m_modeLabel->setText(tr("Mode"));
        m_merge->setText(tr("Merge — keep the newer copy of each item"));
        m_replace->setText(tr("Replace — erase this vault first"));
        m_warning->setText(
            tr("Everything currently in this vault, including the Trash, is deleted before the backup is loaded."));
        m_cancel->setText(tr("Cancel"));
        update();
    });
}

BackupMode ImportDialog::mode() const
{
    return m_replace->isChecked() ? BackupMode::replace : BackupMode::merge;
}

void ImportDialog::update()
{
    const bool replacing = mode() == BackupMode::replace;
    const bool wasWarning = !m_warning->isHidden();
    m_warning->setHidden(!replacing);
    m_import->setText(replacing ? tr("Replace Vault") : tr("Import"));
    m_import->setEnabled(!m_passphrase->text().isEmpty());
    // The sheet resizes only while it is on screen and only when the warning actually appeared or
    // vanished, so typing a passphrase never resizes it.
    if (isVisible() && wasWarning != replacing) {
        adjustSize();
    }
}

void ImportDialog::accept()
{
    // Any call made while Import is disabled, that is while the passphrase is empty, leaves the
    // sheet open.
    if (!m_import->isEnabled()) {
        return;
    }
    if (mode() == BackupMode::replace) {
        askBeforeReplacing();
        return;
    }
    confirm(BackupMode::merge);
}

void ImportDialog::askBeforeReplacing()
{
    // The QPointer empties when the alert is destroyed. While an alert is open, a second accept
    // therefore does not stack another one on top.
    if (m_confirmation) {
        return;
    }
    m_confirmation = openDestructiveConfirmation(
        this, tr("Erase this vault and load the backup?"),
        tr("Every current item, its history and the Trash will be gone. The import is applied only if the whole "
           "file decrypts and loads."),
        tr("Replace Vault"), [this] { confirm(BackupMode::replace); });
    // Gives the alert's destructive button a fixed object name so it can be found by name.
    for (QAbstractButton* button : m_confirmation->buttons()) {
        if (m_confirmation->buttonRole(button) == QMessageBox::DestructiveRole) {
            button->setObjectName(QStringLiteral("replaceVault"));
        }
    }
}

void ImportDialog::confirm(BackupMode mode)
{
    if (onConfirm) {
        onConfirm(secretOf(*m_passphrase), mode);
    }
    // The base accept is called directly, which skips this class's accept() and the checks that
    // have already been passed.
    QDialog::accept();
}

void ImportDialog::done(int result)
{
    // The field is cleared before the base class closes the sheet, on every route that ends in
    // done().
    forgetSecret(*m_passphrase);
    QDialog::done(result);
}

} // namespace quillvane
