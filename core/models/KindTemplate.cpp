#include "models/KindTemplate.h"

#include <algorithm>

namespace quillvane {

std::vector<FieldSpec> KindTemplate::secretFields() const
{
    std::vector<FieldSpec> out;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(out),
                 [](const FieldSpec& f) { return f.isSecret; });
    return out;
}

const FieldSpec* KindTemplate::primaryField() const
{
    const auto it = std::find_if(fields.begin(), fields.end(), [](const FieldSpec& f) { return f.isPrimary; });
    return it == fields.end() ? nullptr : &*it;
}

const std::vector<KindTemplate>& KindTemplate::templates()
{
    //                                  key           label          secret primary multiline
    static const std::vector<KindTemplate> table{
        {SecretKind::apiKey,
         {{"service", "Service", false, false, false},
          {"url", "URL", false, false, false},
          {"environment", "Environment", false, false, false},
          {"username", "Account ID", false, false, false},
          {"key", "Key", true, true, false},
          {"notes", "Notes", true, false, true}}},
        {SecretKind::login,
         {{"url", "URL", false, false, false},
          {"username", "Username", false, false, false},
          {"password", "Password", true, true, false},
          {"notes", "Notes", true, false, true}}},
        {SecretKind::sshKey,
         {{"host", "Host", false, false, false},
          {"username", "Username", false, false, false},
          {"publicKey", "Public Key", false, false, true},
          {"privateKey", "Private Key", true, true, true},
          {"passphrase", "Passphrase", true, false, false},
          {"notes", "Notes", true, false, true}}},
        {SecretKind::envSet,
         {{"environment", "Environment", false, false, false},
          {"notes", "Notes", true, false, true}}},
        {SecretKind::secureNote, {{"body", "Note", true, true, true}}},
        {SecretKind::recoveryCodes,
         {{"service", "Service", false, false, false},
          {"url", "URL", false, false, false},
          {"username", "Account", false, false, false},
          {"codes", "Codes", true, true, true},
          {"notes", "Notes", true, false, true}}},
    };
    return table;
}

const KindTemplate& KindTemplate::of(SecretKind kind)
{
    for (const KindTemplate& t : templates())
        if (t.kind == kind)
            return t;
    return templates().front(); // unreachable: every kind has a template
}

} // namespace quillvane
