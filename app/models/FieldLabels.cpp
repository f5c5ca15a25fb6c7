/*
 * Translates a template field's label in two contexts: on its own, and inside a sentence. It also
 * names an item's secret fields. The two constexpr arrays are never read. They exist only so the
 * translation tools collect each label with its context. The functions below translate those same
 * strings at run time under the same contexts. A field the template does not declare falls back to
 * its raw key.
 */
#include "models/FieldLabels.h"

#include "models/SecretItem.h"

#include <QCoreApplication>

namespace quillvane {

namespace {

// Every label of the kind templates, so the translation tools find them.
[[maybe_unused]] constexpr const char* templateLabels[] = {
    QT_TRANSLATE_NOOP("FieldLabel", "Service"),     QT_TRANSLATE_NOOP("FieldLabel", "URL"),
    QT_TRANSLATE_NOOP("FieldLabel", "Environment"), QT_TRANSLATE_NOOP("FieldLabel", "Account ID"),
    QT_TRANSLATE_NOOP("FieldLabel", "Key"),         QT_TRANSLATE_NOOP("FieldLabel", "Notes"),
    QT_TRANSLATE_NOOP("FieldLabel", "Username"),    QT_TRANSLATE_NOOP("FieldLabel", "Password"),
    QT_TRANSLATE_NOOP("FieldLabel", "Host"),        QT_TRANSLATE_NOOP("FieldLabel", "Public Key"),
    QT_TRANSLATE_NOOP("FieldLabel", "Private Key"), QT_TRANSLATE_NOOP("FieldLabel", "Passphrase"),
    QT_TRANSLATE_NOOP("FieldLabel", "Note"),        QT_TRANSLATE_NOOP("FieldLabel", "Account"),
    QT_TRANSLATE_NOOP("FieldLabel", "Codes"),
};

// The labels of the primary fields, which texts name mid-sentence ("Rotate
// Key…", "Copy Password", "Key is required.").
[[maybe_unused]] constexpr const char* labelsInSentence[] = {
    QT_TRANSLATE_NOOP("FieldLabelInSentence", "Key"),         QT_TRANSLATE_NOOP("FieldLabelInSentence", "Password"),
    QT_TRANSLATE_NOOP("FieldLabelInSentence", "Private Key"), QT_TRANSLATE_NOOP("FieldLabelInSentence", "Note"),
    QT_TRANSLATE_NOOP("FieldLabelInSentence", "Codes"),
};

} // namespace

QString fieldLabel(const FieldSpec& field)
{
    // The label is copied into a std::string to get the null-terminated C string that translate
    // takes. A label with no translation comes back in its source text.
    const std::string label(field.label);
    return QCoreApplication::translate("FieldLabel", label.c_str());
}

QString fieldLabelInSentence(const FieldSpec& field)
{
    const std::string label(field.label);
    return QCoreApplication::translate("FieldLabelInSentence", label.c_str());
}

QString secretFieldLabel(SecretKind kind, std::string_view fieldKey)
{
    // A field the template declares always wins, and it shows its translated label.
    for (const FieldSpec& field : KindTemplate::of(kind).fields) {
        if (field.key == fieldKey) {
            return fieldLabel(field);
        }
    }
    // An undeclared key such as "env.PORT" shows as "PORT". A key without the prefix is shown
    // unchanged.
    if (fieldKey.starts_with(SecretItem::envFieldPrefix)) {
        fieldKey.remove_prefix(SecretItem::envFieldPrefix.size());
    }
    return QString::fromUtf8(fieldKey.data(), qsizetype(fieldKey.size()));
}

} // namespace quillvane
