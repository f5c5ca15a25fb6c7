#pragma once

#include "models/SecretKind.h"

#include <string_view>
#include <vector>

namespace quillvane {

struct FieldSpec
{
    std::string_view key;   // for secret fields also the sealed value's `field`
    std::string_view label; // English; the application translates it
    bool isSecret = false;
    bool isPrimary = false;
    bool isMultiline = false;

    bool operator==(const FieldSpec&) const = default;
};

struct KindTemplate
{
    SecretKind kind;
    std::vector<FieldSpec> fields; // display order

    std::vector<FieldSpec> secretFields() const;
    const FieldSpec* primaryField() const; // null when the kind has none

    // The fixed table, built once; one template per kind.
    static const std::vector<KindTemplate>& templates();
    static const KindTemplate& of(SecretKind kind);
};

} // namespace quillvane
