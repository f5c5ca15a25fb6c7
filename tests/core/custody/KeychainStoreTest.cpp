// KeychainStore against gnome-keyring on a private session bus.

#include "crypto/Base64.h"
#include "custody/KeychainStore.h"
#include "custody/KeychainStoreError.h"
#include "KeyringEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <memory>

namespace quillvane {
namespace {

using testing::SessionBus;
using testing::TemporaryDirectory;

[[maybe_unused]] const auto* const keyringEnvironment
    = ::testing::AddGlobalTestEnvironment(new testing::KeyringEnvironment);

// What another client of the Secret Service sees under our attributes.
struct StoredItem
{
    std::string label;
    std::string secret;
};

std::vector<StoredItem> itemsUnderOurAttributes()
{
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(KeychainStore::service));
    g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(KeychainStore::account));
    GError* error = nullptr;
    GList* found = secret_password_searchv_sync(
        nullptr, attributes, SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
        nullptr, &error);
    g_hash_table_unref(attributes);
    EXPECT_EQ(error, nullptr) << (error ? error->message : "");
    std::vector<StoredItem> items;
    for (GList* l = found; l; l = l->next) {
        auto* item = SECRET_RETRIEVABLE(l->data);
        gchar* label = secret_retrievable_get_label(item);
        SecretValue* value = secret_retrievable_retrieve_secret_sync(item, nullptr, nullptr);
        items.push_back({label ? label : "", value ? secret_value_get_text(value) : ""});
        g_free(label);
        if (value)
            secret_value_unref(value);
    }
    g_list_free_full(found, g_object_unref);
    return items;
}

class KeychainStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { store.deleteMasterKeyBlob(); }
    void TearDown() override { store.deleteMasterKeyBlob(); }

    KeychainStore store;
    const std::vector<std::uint8_t> blob {0x00, 0x4e, 0x00, 0x23, 0xff, 0x10, 0x80, 0x7f};
};

TEST_F(KeychainStoreTest, NothingStoredReadsAsAbsent)
{
    EXPECT_EQ(store.readMasterKeyBlob(), std::nullopt);
}

TEST_F(KeychainStoreTest, WrittenBlobIsOneLabelledItemHoldingItsBase64)
{
    store.writeMasterKeyBlob(blob);
    EXPECT_EQ(store.readMasterKeyBlob(), blob);

    const auto items = itemsUnderOurAttributes();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Quillvane \xe2\x80\x93 vault master key");
    EXPECT_EQ(items[0].secret, base64Encode(blob));
}

TEST_F(KeychainStoreTest, WritingAgainReplacesTheItem)
{
    store.writeMasterKeyBlob(blob);
    const std::vector<std::uint8_t> newer {1, 2, 3};
    store.writeMasterKeyBlob(newer);
    EXPECT_EQ(store.readMasterKeyBlob(), newer);
    EXPECT_EQ(itemsUnderOurAttributes().size(), 1u);
}

TEST_F(KeychainStoreTest, DeleteRemovesTheItemAndToleratesAbsence)
{
    store.writeMasterKeyBlob(blob);
    store.deleteMasterKeyBlob();
    EXPECT_EQ(store.readMasterKeyBlob(), std::nullopt);
    EXPECT_NO_THROW(store.deleteMasterKeyBlob());
}

TEST_F(KeychainStoreTest, ItemThatIsNotOurBase64IsAnErrorNotAbsence)
{
    // Another tool wrote plain text under our attributes.
    SecretSchema schema {};
    schema.name = "org.example.Other";
    schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    GError* error = nullptr;
    ASSERT_TRUE(secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "other", "not base64!", nullptr,
                                           &error, "service", KeychainStore::service, "account",
                                           KeychainStore::account, nullptr));
    try {
        store.readMasterKeyBlob();
        FAIL() << "a damaged item was read";
    } catch (const KeychainStoreError& e) {
        EXPECT_EQ(e.reason(), KeychainStoreError::Reason::damagedItem);
    }
}

} // namespace
} // namespace quillvane
