#include "models/KindTemplate.h"

#include <gtest/gtest.h>

#include <map>

using namespace quillvane;

TEST(KindTemplate, EveryKindHasOneTemplateWithItsPrimaryField)
{
    const std::map<SecretKind, const char*> primary{{SecretKind::apiKey, "key"},
                                                    {SecretKind::login, "password"},
                                                    {SecretKind::sshKey, "privateKey"},
                                                    {SecretKind::envSet, nullptr},
                                                    {SecretKind::secureNote, "body"},
                                                    {SecretKind::recoveryCodes, "codes"}};
    ASSERT_EQ(KindTemplate::templates().size(), allSecretKinds.size());
    for (SecretKind kind : allSecretKinds) {
        const KindTemplate& t = KindTemplate::of(kind);
        EXPECT_EQ(t.kind, kind);
        const FieldSpec* p = t.primaryField();
        if (primary.at(kind) == nullptr) {
            EXPECT_EQ(p, nullptr) << rawValue(kind);
        } else {
            ASSERT_NE(p, nullptr) << rawValue(kind);
            EXPECT_EQ(p->key, primary.at(kind));
        }
        EXPECT_EQ(secretKindFromRaw(rawValue(kind)), kind);
    }
    EXPECT_FALSE(secretKindFromRaw("password").has_value());
}

TEST(KindTemplate, SecretFieldsKeepTemplateOrder)
{
    std::vector<std::string_view> keys;
    for (const FieldSpec& f : KindTemplate::of(SecretKind::sshKey).secretFields())
        keys.push_back(f.key);
    EXPECT_EQ(keys, (std::vector<std::string_view>{"privateKey", "passphrase", "notes"}));
}
