/*
 * A modal sheet that collects a passphrase. Each edit of either field runs evaluate(). It asks
 * PassphraseRules for the first problem, shows it under the fields and enables Continue only when
 * there is none. In create mode it also sets the meter's value, colour and caption from the
 * entropy estimate. accept() hands the text to onConfirm as SecretBytes. done(), where both accept
 * and reject end, wipes the fields with forgetSecret.
 */
#include "ui/PassphraseDialog.h"

#include "models/NamedColor.h"
#include "ui/Retranslation.h"
#include "ui/SecretField.h"
#include "ui/SettingsForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillvane {

namespace {

// The return after the switch covers a value outside the three enumerators.
QColor tint(PassphraseRules::Strength strength)
{
    switch (strength) {
    case PassphraseRules::Strength::weak: return color(NamedColor::red);
    case PassphraseRules::Strength::fair: return color(NamedColor::orange);
    case PassphraseRules::Strength::strong: return color(NamedColor::green);
    }
    return color(NamedColor::red);
}

} // namespace

PassphraseDialog::PassphraseDialog(Purpose purpose, std::function<QString()> title, QWidget* parent)
    : QDialog(parent)
    , m_purpose(purpose)
    , m_titleText(std::move(title))
{
    m_title = makeSheetTitle(this);
    QVBoxLayout* column = layOutSheet(this, sheetWidth, m_title);

    m_passphrase = makeSecretField(this);
    m_passphrase->setObjectName(QStringLiteral("passphrase"));
    column->addWidget(m_passphrase);
    connect(m_passphrase, &QLineEdit::textChanged, this, &PassphraseDialog::evaluate);

    // Only create builds the confirmation, meter, caption and callout; for enter these pointers
    // stay null, and evaluate and the translation callback test them before use.
    if (m_purpose == Purpose::create) {
        m_confirmation = makeSecretField(this);
        m_confirmation->setObjectName(QStringLiteral("confirmation"));
        column->addWidget(m_confirmation);
        connect(m_confirmation, &QLineEdit::textChanged, this, &PassphraseDialog::evaluate);

        auto* strength = new QHBoxLayout;
        strength->setSpacing(8);
        m_meter = new QProgressBar(this);
        // The meter runs from 0 to meterMaximum; meterValue converts entropy bits onto this scale.
        m_meter->setRange(0, PassphraseRules::meterMaximum);
        m_meter->setTextVisible(false);
        m_meter->setMaximumHeight(8);
        m_caption = new QLabel(this);
        m_caption->setForegroundRole(QPalette::PlaceholderText);
        strength->addWidget(m_meter, 1);
        strength->addWidget(m_caption);
        column->addLayout(strength);

        m_callout = makeCallout(CalloutTone::secondary, this);
        column->addWidget(m_callout);
    }

    m_problem = makeCallout(CalloutTone::red, this);
    m_problem->setObjectName(QStringLiteral("problem"));
    column->addWidget(m_problem);

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // Created with no text; its label is set in the translation callback with the others.
    m_continue = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_continue->setDefault(true);
    // As default button, Return in a field triggers Continue even while it is disabled, which is
    // why accept() checks its state again.
    m_continue->setAutoDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    retranslate(this, [this] {
        // An empty title function gives an empty heading instead of calling an empty
        // std::function.
        const QString title = m_titleText ? m_titleText() : QString();
        m_title->setText(title);
        setWindowTitle(title);
        m_passphrase->setPlaceholderText(tr("Passphrase"));
        m_passphrase->setAccessibleName(tr("Passphrase"));
        if (m_confirmation) {
            m_confirmation->setPlaceholderText(tr("Confirm passphrase"));
            m_confirmation->setAccessibleName(tr("Confirm passphrase"));
            m_callout->setText(tr("There is no way to recover a backup without this passphrase. Write it down "
                                  "somewhere safe that isn't this computer."));
        }
        m_cancel->setText(tr("Cancel"));
        m_continue->setText(tr("Continue"));
        // Re-evaluates so the problem line and strength caption also follow the new language.
        evaluate();
    });
}

void PassphraseDialog::evaluate()
{
    const QString passphrase = m_passphrase->text();
    const QString confirmation = m_confirmation ? m_confirmation->text() : QString();
    const auto problem = PassphraseRules::problem(passphrase, confirmation, m_purpose);
    m_problem->setText(problem ? PassphraseRules::problemText(*problem) : QString());
    // Read before setHidden below, so it holds the previous state.
    const bool wasShown = !m_problem->isHidden();
    m_problem->setHidden(!problem);
    // Resizes only when the problem line appears or vanishes on screen; a new text for a line
    // already shown keeps the size.
    if (isVisible() && wasShown != problem.has_value()) {
        // The sheet grows and shrinks with the problem line.
        adjustSize();
    }
    m_continue->setEnabled(!problem);
    // A non-null meter means create mode.
    if (m_meter) {
        const double bits = PassphraseRules::entropyBits(passphrase);
        m_meter->setValue(PassphraseRules::meterValue(bits));
        QPalette colors = m_meter->palette();
        colors.setColor(QPalette::Highlight, tint(PassphraseRules::strength(bits)));
        m_meter->setPalette(colors);
        m_caption->setText(PassphraseRules::strengthCaption(bits));
    }
}

void PassphraseDialog::accept()
{
    // Return in a field reaches here too: only a passphrase without a
    // problem goes on.
    if (!m_continue->isEnabled()) {
        return;
    }
    if (onConfirm) {
        // The passphrase leaves as SecretBytes before done() empties the fields.
        onConfirm(secretOf(*m_passphrase));
    }
    QDialog::accept();
}

void PassphraseDialog::done(int result)
{
    // Runs for accept and reject alike, before the base class closes the dialog.
    forgetSecret(*m_passphrase);
    if (m_confirmation) {
        forgetSecret(*m_confirmation);
    }
    QDialog::done(result);
}

} // namespace quillvane
