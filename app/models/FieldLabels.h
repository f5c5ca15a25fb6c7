#pragma once

#include "models/KindTemplate.h"

#include <QString>

#include <string_view>

namespace quillvane {

// A template field's label in the user's language ("Password", "Private
// Key", ...).
QString fieldLabel(const FieldSpec& field);
// The same label inside a sentence ("Rotate %1…", "Copy %1", "%1 is
// required."), in the case the user's language writes there: English keeps
// its title case, Vietnamese writes a noun in lower case mid-sentence
// ("Xoay vòng khóa…").
QString fieldLabelInSentence(const FieldSpec& field);

// What a screen calls a secret field of an item of `kind`: the template's
// label, or for a field the template does not declare (a variable of an
// environment set) its key without the "env." prefix, verbatim.
QString secretFieldLabel(SecretKind kind, std::string_view fieldKey);

} // namespace quillvane
