#pragma once

#include "models/SecretBytes.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

namespace quillvane {

// Secret text on its way between a text control and the vault. A QString
// holds a secret only as long as a form or screen needs it; these turn it
// into SecretBytes without a second plain copy, and overwrite it when done.

// The text's UTF-8 bytes (a lone surrogate becomes U+FFFD), encoded
// straight into wiped memory.
SecretBytes toSecretBytes(QStringView text);

// The bytes as text, invalid UTF-8 replaced; the caller drops the result
// as soon as it has been shown.
QString toSecretText(const SecretBytes& bytes);

// The bytes as the UTF-8 text the core's text rules read (DotEnvFile,
// RecoveryCodes); valid while `bytes` lives.
inline std::string_view textView(const SecretBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.view().data()), bytes.count()};
}

// Overwrites the text's buffer when this QString is its only holder, then
// empties it. A buffer shared with another QString (a widget's) is left to
// that holder; a literal's is never written.
void wipe(QString& text) noexcept;
// The same for bytes read from a file or the clipboard.
void wipe(QByteArray& bytes) noexcept;

} // namespace quillvane
