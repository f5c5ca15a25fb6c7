/*
 * Puts a masked line edit from makeSecretField and a Generate button in one row, with the edit as
 * focus proxy, so focusing the widget focuses the field. User edits pass straight out as
 * textEdited. A password picked in the generator popup is written in and re-emitted the same way.
 */
#include "ui/SecretLineEdit.h"

#include "ui/PasswordGeneratorPopup.h"
#include "ui/SecretField.h"
#include "ui/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace quillvane {

SecretLineEdit::SecretLineEdit(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_edit = makeSecretField(this);
    m_generate = iconButton(Symbol::dice, tr("Generate"), tr("Generate"), this);
    m_generate->setObjectName(QStringLiteral("generate"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_generate);
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::textEdited, this, &SecretLineEdit::textEdited);
    connect(m_generate, &QToolButton::clicked, this, &SecretLineEdit::openGenerator);
}

SecretLineEdit::~SecretLineEdit()
{
    // Runs before ~QWidget deletes the child edit, so the field still exists to be cleared.
    clearSecret();
}

QString SecretLineEdit::text() const
{
    return m_edit->text();
}

void SecretLineEdit::setText(const QString& text)
{
    if (m_edit->text() != text) {
        m_edit->setText(text);
    }
}

void SecretLineEdit::clearSecret()
{
    // What a model still shares, the model overwrites itself.
    forgetSecret(*m_edit);
}

void SecretLineEdit::openGenerator()
{
    auto* popup = new PasswordGeneratorPopup(m_generate);
    connect(popup, &PasswordGeneratorPopup::passwordChosen, this, [this](const QString& password) {
        m_edit->setText(password);
        // setText itself does not emit textEdited, so listeners learn of the generated value here.
        emit textEdited(m_edit->text());
        m_edit->setFocus(Qt::PopupFocusReason);
    });
    popup->popUp();
}

} // namespace quillvane
