// A sealed value read back from the database (a secret_blobs row with any
// blob id, encapsulated key and ciphertext), revealed through the vault:
// only the genuine values open, to their own plaintext; everything else is
// a CryptoError and leaves the item's last use as it was.

#include "FuzzCheck.h"
#include "FuzzMaterial.h"

#include "crypto/CryptoError.h"
#include "crypto/SoftwareSealer.h"
#include "data/AppDatabase.h"
#include "data/DatabaseQueue.h"
#include "data/RowMapping.h"
#include "domain/SecretVault.h"

#include <memory>

using namespace quillvane;
using namespace quillvane::fuzz;

namespace {

constexpr const char* itemId = "7E57AB1E-0000-4000-8000-000000000001";
constexpr const char* field = "password";

struct Rig
{
    AppDatabase database = AppDatabase::inMemory();
    SecretVault vault{database, std::make_shared<SoftwareSealer>(vaultKey())};
    std::vector<GenuineSealedValue> genuine = genuineSealedValues();

    Rig()
    {
        SecretItem item;
        item.id = itemId;
        item.title = "Fuzzed value";
        database.dbQueue()->write([&](Connection& db) { insertItem(db, item); });
    }

    bool lastUsed() const
    {
        return database.dbQueue()->read([](Connection& db) {
            Statement select = db.prepare("SELECT last_used_at IS NOT NULL FROM items");
            select.step();
            return select.int64(0) != 0;
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Rig rig;
    const SealedValueInput input = unframeSealedValue({data, size});

    SecretBlob blob;
    blob.id = input.blobId;
    blob.itemId = itemId;
    blob.field = field;
    blob.encapsulatedKey = input.sealed.encapsulatedKey;
    blob.ciphertext = input.sealed.ciphertext;
    rig.database.dbQueue()->write([&](Connection& db) {
        db.execute("DELETE FROM secret_blobs");
        db.execute("UPDATE items SET last_used_at = NULL");
        insertBlob(db, blob);
    });

    const GenuineSealedValue* match = nullptr;
    for (const GenuineSealedValue& value : rig.genuine)
        if (value.blobId == input.blobId && value.sealed == input.sealed)
            match = &value;

    try {
        const SecretBytes plaintext = rig.vault.reveal(itemId, field, 0);
        FUZZ_CHECK(match);
        FUZZ_CHECK(asText(plaintext.view()) == match->plaintext);
        FUZZ_CHECK(rig.lastUsed());
    } catch (const CryptoError&) {
        FUZZ_CHECK(!match);
        FUZZ_CHECK(!rig.lastUsed());
    }
    return 0;
}
