#pragma once

#include "models/SecretBytes.h"

class QLineEdit;
class QWidget;

namespace quillvane {

// A text field for a passphrase: the text is masked (and so cannot be
// copied or dragged out), not offered to input-method prediction, and
// read out only as SecretBytes.
QLineEdit* makeSecretField(QWidget* parent);

// The field's text as wiped bytes; the field keeps its text.
SecretBytes secretOf(const QLineEdit& field);
// Empties the field and overwrites the text it held, so the text lives no
// longer than its dialog.
void forgetSecret(QLineEdit& field);

} // namespace quillvane
