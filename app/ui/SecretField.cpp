#include "ui/SecretField.h"

#include "common/SecretText.h"

#include <QLineEdit>

namespace quillvane {

QLineEdit* makeSecretField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                               | Qt::ImhNoAutoUppercase);
    return field;
}

SecretBytes secretOf(const QLineEdit& field)
{
    QString text = field.text();
    SecretBytes bytes = toSecretBytes(text);
    wipe(text);
    return bytes;
}

void forgetSecret(QLineEdit& field)
{
    // Hold a share of the field's buffer while the field lets go of it, so
    // the buffer can then be overwritten. setText() rather than clear(): it
    // also drops the undo history, which would keep the typed characters.
    QString held = field.text();
    field.setText(QString());
    wipe(held);
}

} // namespace quillvane
