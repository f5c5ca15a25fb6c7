/*
 * Shows a sheet that takes a replacement value for one field: a SecretLineEdit for a single-line
 * field or a QPlainTextEdit for a multi-line one, only one of them ever created. Typing enables
 * Rotate; done() sends an accepted, non-empty value to onRotate and every other result to
 * onCancel, clearing the editor before either callback runs. The dialog deletes itself once
 * closed, and its destructor clears the editor again.
 */
#include "ui/RotateDialog.h"

#include "common/SecretText.h"
#include "models/FieldLabels.h"
#include "ui/SecretLineEdit.h"
#include "ui/WidgetStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillvane {

RotateDialog::RotateDialog(const FieldSpec& field, std::int64_t ttlDays, QWidget* parent)
    : QDialog(parent)
{
    const bool multiline = field.isMultiline;
    const QString label = fieldLabel(field);
    setWindowTitle(tr("Rotate %1").arg(fieldLabelInSentence(field)));
    setWindowModality(Qt::WindowModal);
    // Deleted once closed, so a host must not use the dialog pointer after done().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(fixedWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    auto* title = new QLabel(tr("Rotate %1").arg(fieldLabelInSentence(field)), this);
    title->setFont(scaledFont(font(), 1.2, true));
    layout->addWidget(title);

    // Below 1 means the kind has no default expiry; e.g. 90 gives "Expiry will be set to 90 days
    // from now."
    auto* explanation =
        new QLabel(ttlDays < 1 ? tr("The current value is kept in History. This kind has no default expiry.")
                               : tr("The current value is kept in History. Expiry will be set to %n days from now.",
                                    "", int(ttlDays)),
                   this);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    if (multiline) {
        m_text = new QPlainTextEdit(this);
        m_text->setFont(monospaceFont(font()));
        m_text->setMinimumHeight(120);
        m_text->setTabChangesFocus(true);
        m_text->setAccessibleName(tr("New %1").arg(label));
        layout->addWidget(m_text, 1);
    } else {
        m_line = new SecretLineEdit(this);
        m_line->lineEdit()->setAccessibleName(tr("New %1").arg(label));
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->addRow(tr("New %1").arg(label), m_line);
        layout->addLayout(form);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel);
    m_rotate = buttons->addButton(tr("Rotate"), QDialogButtonBox::AcceptRole);
    m_rotate->setDefault(true);
    // The editor starts empty, so Rotate starts disabled.
    m_rotate->setEnabled(false);
    layout->addWidget(buttons);

    // Only the empty string disables Rotate; whitespace alone counts as a value.
    const auto valueChanged = [this] { m_rotate->setEnabled(!value().isEmpty()); };
    if (m_text) {
        connect(m_text, &QPlainTextEdit::textChanged, this, valueChanged);
    } else {
        connect(m_line, &SecretLineEdit::textEdited, this, valueChanged);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RotateDialog::~RotateDialog()
{
    clearValue();
}

QString RotateDialog::value() const
{
    return m_text ? m_text->toPlainText() : m_line->text();
}

void RotateDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        QString typed = value();
        if (typed.isEmpty()) {
            // Return with nothing typed does nothing.
            return;
        }
        // The editor is cleared before closing and before onRotate, so the value reaches the
        // callback only through `typed`, which is wiped after it returns.
        clearValue();
        QDialog::done(result);
        if (onRotate) {
            onRotate(typed);
        }
        wipe(typed);
        return;
    }
    // Every other result (Cancel, Escape, the window closed) also clears the editor before
    // reporting onCancel.
    clearValue();
    QDialog::done(result);
    if (onCancel) {
        onCancel();
    }
}

void RotateDialog::clearValue()
{
    // Each editor is checked separately, since only the one for this field's mode exists.
    if (m_line) {
        m_line->clearSecret();
    }
    if (m_text) {
        m_text->clear();
    }
}

} // namespace quillvane
